#pragma once

#include "engine/core/Component.h"
#include "engine/input/InputActions.h"

class MotionSystem;

/// A character's input source: the player's controls (the window's keyboard and on-screen
/// stick, or a playthrough script), or actions that code writes each step (other characters).
/// Movement states read it through their state base; without one, every action reads as zero.
class CharacterInput : public Component {
public:
    /// On: the player's controls; off: `actions`.
    bool player = true;
    /// What the character does while `player` is off.
    InputActions actions;

    void onCreate() override;
    /// The actions in the current step.
    const InputActions& current() const;

private:
    const MotionSystem* system_ = nullptr;
};
