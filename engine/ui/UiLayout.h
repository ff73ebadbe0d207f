#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Pointer.h"

class Button;
class Scene;
class SceneObject;
class UiElement;
struct ScreenSize;

/// A rectangle on the screen in pixels, origin at the top left.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    bool contains(ScreenPoint p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const UiRect&) const = default;
};

/// One UI element placed on the screen, for a front end to draw.
struct UiItem {
    enum class Kind { Panel, Button, Slider, Label };
    Kind kind = Kind::Panel;
    UiRect rect;
    const SceneObject* object = nullptr;
    /// The index in `UiLayout::items` of the item it is placed in, or `kOnScreen`.
    static constexpr std::size_t kOnScreen = static_cast<std::size_t>(-1);
    std::size_t parent = kOnScreen;
    /// The button to press when the item is a button.
    Button* button = nullptr;
    /// Caption of a button, text of a label, title of a panel.
    std::string text;
    /// A slider's fill, 0..1.
    float fill = 0;
    /// A button drawn as nothing of its own (a tap area).
    bool plain = false;
    /// Height in pixels of the item's text (a panel's title, a button's caption, a label).
    float textSize = 0;
    /// Where the item's text may be drawn. A label's wrapped lines may run above and below its
    /// rectangle (a hint is a few lines on a one-line label), up to `UiLayout::kLabelOverflow`
    /// times its height, but never out of its panel's padded inside, nor into the panel's title
    /// band; other items keep their text in their own rectangle.
    UiRect textRoom;
    Rgba color{1, 1, 1, 1};
    /// A panel's colour over the whole screen behind it; clear for none.
    Rgba backdrop{0, 0, 0, 0};
};

/// The scene's UI placed on a screen: every switched-on panel, button, slider and text label of
/// an active object, parents before children (so later items lie on top).
///
/// Content gives sizes for a 1280 × 720 screen; they scale with the screen's height, but no
/// further than keeps `kNarrowestWidth` of them across a narrow (portrait) screen, and never so
/// far down that a button is less than `kThumbPoints` high. Whatever the aspect, every element
/// stays inside its parent (and so on the screen): one too big is cut to fit, an anchored one
/// is moved in from the edge, an anchored button is moved clear of the buttons and panels placed
/// before it beside it, and a stack taller than its panel flows into columns side by side,
/// widening the panel as far as the screen allows.
class UiLayout {
public:
    /// Size of the screen the content's pixel sizes are given for; they scale with its height.
    static constexpr float kReferenceHeight = 720;
    /// Reference pixels that a narrow screen keeps across it.
    static constexpr float kNarrowestWidth = 480;
    /// Height in points (CSS pixels) that a default button keeps at the least: a thumb's width.
    static constexpr float kThumbPoints = 44;
    /// How far a label's text may run over its rectangle, as a multiple of its height.
    static constexpr float kLabelOverflow = 3.5f;

    void build(const Scene& scene, const ScreenSize& screen);
    /// Pixels per reference pixel on a screen: what `build` scales the content's sizes by, for
    /// whatever else is drawn over the game (the ad cards).
    static float scaleFor(const ScreenSize& screen);

    /// Pixels per reference pixel on the screen of the last build.
    float scale() const { return scale_; }
    /// The screen of the last build.
    const UiRect& screen() const { return screen_; }
    const std::vector<UiItem>& items() const { return items_; }
    /// The topmost item drawn for `object`, or nullptr.
    const UiItem* itemFor(const SceneObject& object) const;
    /// The topmost switched-on button under the point, or nullptr: a panel hides what lies under
    /// it, and one with a backdrop everything placed before it.
    Button* buttonAt(ScreenPoint point) const;
    /// Whether any item lies under the point, or a panel's backdrop is up (a click there belongs to
    /// the UI, not the game).
    bool covers(ScreenPoint point) const;
    /// Whether a panel with a backdrop is up: play has stopped behind it.
    bool backdropUp() const;

private:
    struct Pending {
        const UiElement* element;
        std::size_t parent;  // index into placed_, or npos for the screen
    };
    void collect(const SceneObject& object, std::size_t parent);
    void place(const UiRect& screenRect);
    /// The size element `i` asks for, in pixels.
    UiRect wanted(std::size_t i) const;
    UiRect sized(std::size_t i, const UiRect& parent) const;
    void stack(std::size_t parent, UiRect& area, const UiRect& screenRect);
    void keepClear(std::size_t i, const UiRect& room);
    /// What an element of `parent` (an index, or the screen) may take: the parent's inside, less a
    /// titled panel's title band.
    UiRect roomIn(std::size_t parent, const UiRect& parentRect) const;
    UiRect textRoomOf(std::size_t i) const;

    std::vector<UiItem> items_;
    std::vector<Pending> pending_;
    float scale_ = 1;
    UiRect screen_;
    // Per pending element: its place in its parent's stack; per parent (the screen last): the
    // indices of its stacked children.
    std::vector<UiRect> stacked_;
    std::vector<std::vector<std::size_t>> stacks_;
};
