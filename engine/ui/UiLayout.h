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
    /// The button to press when the item is a button.
    Button* button = nullptr;
    /// Caption of a button, text of a label, title of a panel.
    std::string text;
    /// A slider's fill, 0..1.
    float fill = 0;
    /// A button drawn as nothing of its own (a tap area).
    bool plain = false;
    Rgba color{1, 1, 1, 1};
};

/// The scene's UI placed on a screen: every switched-on panel, button, slider and text label of
/// an active object, parents before children (so later items lie on top).
class UiLayout {
public:
    /// Size of the screen the content's pixel sizes are given for; they scale with its height.
    static constexpr float kReferenceHeight = 720;

    void build(const Scene& scene, const ScreenSize& screen);

    const std::vector<UiItem>& items() const { return items_; }
    /// The topmost item drawn for `object`, or nullptr.
    const UiItem* itemFor(const SceneObject& object) const;
    /// The topmost switched-on button under the point, or nullptr.
    Button* buttonAt(ScreenPoint point) const;
    /// Whether any item lies under the point (a click there belongs to the UI, not the game).
    bool covers(ScreenPoint point) const;

private:
    struct Pending {
        const UiElement* element;
        std::size_t parent;  // index into placed_, or npos for the screen
    };
    void collect(const SceneObject& object, std::size_t parent);
    void place(float scale, const UiRect& screenRect);

    std::vector<UiItem> items_;
    std::vector<Pending> pending_;
};
