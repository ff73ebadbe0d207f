/*
 * Sets the whole velocity anew each step: ground movement plus a vertical part that carries over
 * in the air and restarts on the ground.
 */
#include "engine/motion/WalkingState.h"

#include "engine/motion/CharacterMotor.h"
#include "engine/motion/MovementController.h"

void WalkingState::EnterState(float, MovementStateBase*) {
    CharacterMotor& b = body();
    b.useRootMotion = false;
    b.alwaysNotGrounded = false;
    b.constrainRotation = true;
}

void WalkingState::UpdateState(float dt) {
    CharacterMotor& b = body();
    const InputActions& in = input();
    Vec3 up = b.up();
    Vec3 ahead = controller().groundMovement(in, up) * speed;
    Vec3 vertical = b.verticalVelocity();
    if (b.grounded())
        vertical = in.jump ? up * jumpSpeed : Vec3{};
    else
        vertical -= up * (gravity * dt);
    b.setVelocity(ahead + vertical);
    // Without input `ahead` has no direction, so the body keeps its last facing.
    if (in.hasMovement()) b.setForward(ahead);
}
