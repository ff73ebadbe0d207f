#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/window/TouchStick.h"
#include "engine/input/Pointer.h"

class Button;
class UiLayout;

/// Decides what each of the player's pointers does: the mouse and every finger at once. A press
/// on the stick steers with that finger until it lifts; a press on the UI belongs to the button it
/// went down on; any other press is the game's pointer (a tap), if no other finger holds it.
/// So one thumb walks while another taps a prop, and the tapping finger never steers. What a
/// pointer does comes out as script lines (`input move`, `hold-pointer`, `release-pointer`,
/// `press`), so a recording replays exactly.
class PointerRouter {
public:
    /// Which pointer: the mouse, or a finger by the front end's id for it.
    using PointerId = std::int64_t;
    using Play = std::function<void(const std::string& line)>;

    explicit PointerRouter(Play play) : play_(std::move(play)) {}

    /// The screen's UI and whether the stick is there (a level), for the next presses.
    void setScreen(const UiLayout& layout, std::optional<TouchStick> stick);

    void down(PointerId id, ScreenPoint p);
    /// `gamePointer` is moved when this is the pointer the game follows.
    void move(PointerId id, ScreenPoint p, Pointer& gamePointer);
    void up(PointerId id, ScreenPoint p);
    /// Lets go of every pointer without acting on it (the free camera takes the hands): the game's
    /// pointer is released, a UI press does nothing, the stick stops steering.
    void letGo();
    /// The keys' walking axes, which take over again when the stick is let go.
    void setKeyAxes(float x, float y) { keyAxes_ = {x, y}; }

    bool stickHeld() const { return stickFinger_.has_value(); }
    TouchStick::Axes stickAxes() const { return stickAxes_; }
    /// Where the pointer the UI highlights is, and whether it is down.
    std::optional<ScreenPoint> lastPoint() const { return last_; }
    bool anyHeld() const { return !roles_.empty(); }

private:
    struct Role {
        enum class Kind { Stick, Ui, Game, Nothing } kind = Kind::Nothing;
        Button* button = nullptr;  ///< the button a UI press went down on
    };
    void steer(ScreenPoint p);

    Play play_;
    const UiLayout* layout_ = nullptr;
    std::optional<TouchStick> stick_;
    std::map<PointerId, Role> roles_;
    std::optional<PointerId> stickFinger_, gameFinger_;
    TouchStick::Axes stickAxes_, keyAxes_;
    std::optional<ScreenPoint> last_;
};
