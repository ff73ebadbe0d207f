#pragma once

#include "engine/core/Component.h"

/// What every UI component shares: where it sits on the screen. Placement is relative to the
/// nearest ancestor UI element (a `Panel`), or to the whole screen.
class UiElement : public Component {
public:
    /// Where the element's centre sits in its parent's rectangle, as fractions from the top left
    /// (0.5, 0.5 is the middle). Negative: not given, and the element is stacked down the middle
    /// with the other elements of its parent that give none.
    float anchorX = -1;
    float anchorY = -1;
    /// Size in pixels of a 1280 × 720 screen, scaled with the screen's height; 0: the default for
    /// the kind of element.
    float width = 0;
    float height = 0;

    bool anchored() const { return anchorX >= 0 && anchorY >= 0; }
};
