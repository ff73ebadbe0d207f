/*
 * Moves a floating body each physics step: velocity first, then the target up from pitch and roll,
 * then the body's up and forward eased towards their targets, and last any climb or descent.
 */
#include "game/character/ZeroGravity.h"

#include <algorithm>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/motion/CharacterMotor.h"
#include "engine/motion/MovementController.h"
#include "game/common/VectorSteps.h"

namespace {
// Degrees per second at full pitch or roll input.
constexpr float kTurnRate = 180;
// The fraction of the way up and forward move per second (clamped to all of it).
constexpr float kFollowRate = 5;
}  // namespace

void ZeroGravity::EnterState(float, MovementStateBase*) {
    CharacterMotor& b = body();
    b.useRootMotion = false;
    b.alwaysNotGrounded = true;
    b.constrainRotation = false;
    targetUp = b.up();
}

Vec3 ZeroGravity::forwardTarget(Vec3 f, Vec3 u) {
    float uu = dot(u, u);
    if (uu < std::numeric_limits<float>::min()) return f;
    // Dividing by the squared length keeps this right for an up that is not unit length: f (1,1,0)
    // and u (0,2,0) give (1,1,0) - (0,2,0) * 2/4 = (1,0,0).
    return f - u * (dot(f, u) / uu);
}

void ZeroGravity::UpdateState(float dt) {
    CharacterMotor& b = body();
    MovementController& c = controller();

    Vec3 goal = c.movementReference(input()) * baseSpeed;
    float rate = input().hasMovement() ? acceleration : deceleration;
    b.setVelocity(moveTowards(b.velocity(), goal, rate * dt));

    SceneObject& reference = c.referenceObject();
    float pitchSign = invertPitch ? -1.0f : 1.0f;
    targetUp = rotateAbout(targetUp, pitchSign * input().pitch * kTurnRate * dt, reference.right());
    float rollSign = invertRoll ? 1.0f : -1.0f;
    targetUp = rotateAbout(targetUp, rollSign * input().roll * kTurnRate * dt, b.forward());

    // A step of 0.02 s gives 0.1; from 0.2 s on it is 1, so a long step cannot overshoot.
    float t = std::clamp(kFollowRate * dt, 0.0f, 1.0f);
    b.setUp(lerp(b.up(), targetUp, t));
    Vec3 forward = b.forward();
    // Reads the up set just above, so forward is levelled against this step's tilt.
    b.setForward(lerp(forward, forwardTarget(reference.forward(), b.up()), t));

    // Jump wins when both are held; with neither, vertical velocity is not touched here.
    if (input().jump)
        targetVerticalVelocity = b.up() * baseSpeed;
    else if (input().crouch)
        targetVerticalVelocity = -(b.up() * baseSpeed);
    else
        return;
    b.setVerticalVelocity(moveTowards(b.verticalVelocity(), targetVerticalVelocity, acceleration * dt));
}
