#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/window/TouchHoldButton.h"
#include "app/window/TouchStick.h"
#include "engine/input/Pointer.h"

class Button;
class UiLayout;

/// Decides what each of the player's pointers does: the mouse and every finger at once. A press
/// on the stick steers with that finger until it lifts; a press on the UI belongs to the button it
/// went down on; a press on a hold button holds its action until it lifts; any other press is
/// the game's pointer (a tap), if no other finger holds it. So one thumb walks while another taps
/// a prop or holds jump, and the tapping finger never steers. What a pointer does comes out as
/// script lines (`input move`, `input jump`, `hold-pointer`, `release-pointer`, `press`), so a
/// recording replays exactly.
class PointerRouter {
public:
    /// Which pointer: the mouse, or a finger by the front end's id for it.
    using PointerId = std::int64_t;
    using Play = std::function<void(const std::string& line)>;

    explicit PointerRouter(Play play) : play_(std::move(play)) {}

    /// The screen's UI and whether the stick and the hold buttons are there (a level), for the
    /// next presses.
    void setScreen(const UiLayout& layout, std::optional<TouchStick> stick,
                   std::optional<std::array<TouchHoldButton, 2>> holds = std::nullopt);

    void down(PointerId id, ScreenPoint p);
    /// `gamePointer` is moved when this is the pointer the game follows.
    void move(PointerId id, ScreenPoint p, Pointer& gamePointer);
    void up(PointerId id, ScreenPoint p);
    /// Lets go of every pointer without acting on it (the free camera takes the hands): the game's
    /// pointer is released, a UI press does nothing, the stick stops steering.
    void letGo();
    /// The keys' walking axes, which take over again when the stick is let go.
    void setKeyAxes(float x, float y) { keyAxes_ = {x, y}; }
    /// A key that holds an action (Space, C) went down or up: the action is held while its key or
    /// a finger on its button is.
    void setKeyHeld(TouchHoldButton::Action action, bool held);
    /// Whether a finger holds the button of `action`, for drawing it pressed.
    bool buttonHeld(TouchHoldButton::Action action) const { return fingersOn_[index(action)] > 0; }

    bool stickHeld() const { return stickFinger_.has_value(); }
    TouchStick::Axes stickAxes() const { return stickAxes_; }
    /// Where the pointer the UI highlights is, and whether it is down.
    std::optional<ScreenPoint> lastPoint() const { return last_; }
    bool anyHeld() const { return !roles_.empty(); }

private:
    struct Role {
        enum class Kind { Stick, Ui, Hold, Game, Nothing } kind = Kind::Nothing;
        Button* button = nullptr;  ///< the button a UI press went down on
        TouchHoldButton hold;      ///< the hold button a press went down on
    };
    void steer(ScreenPoint p);
    static int index(TouchHoldButton::Action action) { return action == TouchHoldButton::Action::Jump ? 0 : 1; }
    // Plays the line of `button`'s action when holding it by key or finger changes.
    void changeHold(const TouchHoldButton& button, bool key, int fingers);

    Play play_;
    const UiLayout* layout_ = nullptr;
    std::optional<TouchStick> stick_;
    std::optional<std::array<TouchHoldButton, 2>> holds_;
    bool keysOn_[2] = {false, false};
    int fingersOn_[2] = {0, 0};
    std::map<PointerId, Role> roles_;
    std::optional<PointerId> stickFinger_, gameFinger_;
    TouchStick::Axes stickAxes_, keyAxes_;
    std::optional<ScreenPoint> last_;
};
