#pragma once

/// What a character's controls ask for in the current physics step: the movement axes (x to the
/// right, y forward, each -1..1), pitch and roll (-1..1), and whether jump and crouch are held.
/// The window fills the player's from the keyboard and the on-screen stick before each frame,
/// playthrough scripts fill it headless; movement states read it in every physics step.
struct InputActions {
    float moveX = 0, moveY = 0;
    float pitch = 0;
    float roll = 0;
    bool jump = false;
    bool crouch = false;

    /// Whether there is movement input: the axes' squared length is at least 1e-10.
    bool hasMovement() const { return moveX * moveX + moveY * moveY >= 1e-10f; }
};
