#pragma once

#include "engine/motion/MovementStateBase.h"

/// The player's walking: on the ground it moves at `speed` along the movement input, read
/// relative to the controller's reference (the camera) and laid flat on the ground, and faces
/// the way it walks, so what it holds stays in front of it; jump held on the ground leaves it at
/// `jumpSpeed`; in the air it falls under `gravity`. Entering it puts the body upright: root
/// motion off, ground contact reported, the rotation constraint on.
class WalkingState : public MovementStateBase {
public:
    /// Units per second at full movement input.
    float speed = 4;
    /// Units per second upward on leaving the ground.
    float jumpSpeed = 4.5f;
    /// Units per second squared, downward along the body's up direction.
    float gravity = 9.81f;

    void EnterState(float dt, MovementStateBase* previousState) override;
    void UpdateState(float dt) override;
};
