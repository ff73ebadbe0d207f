#pragma once

#include <array>
#include <string>

#include "engine/Engine.h"
#include "engine/input/Pointer.h"

class UiLayout;

/// An on-screen button of a level that holds one of the character's actions while a finger (or
/// the mouse) is on it, as Space and C do on the keyboard: jump, or crouch (rise and sink in the
/// weightless room). Two sit in the lower right corner, opposite the stick, above any UI there.
struct TouchHoldButton {
    enum class Action { Jump, Crouch };

    Action action = Action::Jump;
    ScreenPoint centre;
    float radius = 0;

    /// Jump above crouch, where they sit on a screen of this size with this UI on it.
    static std::array<TouchHoldButton, 2> on(const ScreenSize& screen, const UiLayout* layout = nullptr);
    /// Whether a press at `p` takes hold of the button.
    bool grabs(ScreenPoint p) const;
    /// What it reads: "Jump" or "Crouch".
    const char* label() const;
    /// The script line that holds (`held`) or lets go of its action: "input jump on".
    std::string line(bool held) const;
};
