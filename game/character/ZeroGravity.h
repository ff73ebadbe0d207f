#pragma once

#include "engine/core/Math.h"
#include "engine/motion/MovementStateBase.h"

/// The character floats freely: movement input steers its velocity in three dimensions relative
/// to the controller's reference, pitch and roll tilt its up direction, its forward follows the
/// reference's forward, and jump or crouch held climbs or sinks along its own up direction.
/// When the character switches into and out of it is set in the level content (a trigger volume
/// tagged with its `triggerTag`).
class ZeroGravity : public MovementStateBase {
public:
    /// Units per second at full movement input, and the speed of a climb or descent.
    float baseSpeed = 10;
    /// Units per second squared towards the target velocity while there is movement input; also
    /// the rate of every climb or descent.
    float acceleration = 20;
    /// Units per second squared towards the target velocity without movement input.
    float deceleration = 20;
    bool invertRoll = false;
    bool invertPitch = false;

    /// Root motion off, never grounded, rotation constraint off; the body's up becomes the target.
    void EnterState(float dt, MovementStateBase* previousState) override;
    /// Velocity, pitch, roll, up, forward, climb, in that order. Without a reference on the
    /// controller only the velocity is updated, and the step fails there.
    void UpdateState(float dt) override;

    /// The direction the body's forward is turned towards: `referenceForward` laid flat across
    /// `up` (unchanged when `up` has no length).
    static Vec3 forwardTarget(Vec3 referenceForward, Vec3 up);

protected:
    /// The up direction the body is turned towards.
    Vec3 targetUp{0, 1, 0};

private:
    Vec3 targetVerticalVelocity;
};
