#pragma once

#include "engine/Engine.h"
#include "engine/input/Pointer.h"

class UiLayout;
struct UiRect;

/// How far up an on-screen control covering `area` moves so that no UI lies under it (the UI
/// takes presses first); 0 where none does, or where the top of the screen leaves no room.
float liftAboveUi(const UiRect& area, const UiLayout& layout);

/// The on-screen stick of a level: a circle in the lower left corner of the screen, where the left
/// thumb rests, at least a thumb's sweep across; above any UI that lies in that corner. A press in
/// it (or a little outside its rim) steers the player instead of tapping the game.
struct TouchStick {
    /// The stick's movement axes: x to the right, y forward (up the screen), in hundredths,
    /// length at most 1: the way the knob is pushed, and a speed that grows with how far.
    struct Axes {
        float x = 0, y = 0;
        bool operator==(const Axes&) const = default;
    };

    ScreenPoint centre;
    float radius = 0;

    /// Where the stick sits on a screen of this size with this UI on it.
    static TouchStick on(const ScreenSize& screen, const UiLayout* layout = nullptr);
    /// Whether a press at `p` takes hold of the stick.
    bool grabs(ScreenPoint p) const;
    /// The axes for the pointer at `p` while the stick is held: nothing within a small dead zone
    /// round the centre, then in the pointer's direction, growing in proportion to its distance
    /// beyond the dead zone up to full speed a little inside the rim.
    Axes axesAt(ScreenPoint p) const;
};
