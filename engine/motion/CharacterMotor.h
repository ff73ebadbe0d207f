#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ShapeSweep.h"

struct SweepHit;

class CapsuleCollider;
class PhysicsWorld;
class MotionSystem;

/// A character's body: the first CapsuleCollider on its object, moved by code in every physics
/// step (before the physics step) by its velocity, swept against the solid colliders of the
/// world so that it never passes through them at any speed: it slides along walls, climbs steps
/// up to `stepHeight`, stands on slopes up to `slopeLimit` and slides down steeper ones. Dynamic
/// bodies do not stop it: walking into one pushes it along the walk with an impulse scaled by its
/// mass, up to the walking speed, so a ball rolls off ahead; what is no higher than a step (a
/// splinter on the floor) is walked over instead. Its collider
/// counts as a body for trigger volumes, so its object's components get
/// `onTriggerEnter`/`onTriggerExit` like a rigid body's.
///
/// Movement states (MovementStateBase) set its velocity, up and forward in the step; it moves
/// after every state controller has run. Code that moves its object moves it (no sweep).
class CharacterMotor : public Component {
public:
    /// The steepest slope, in degrees from level, that counts as ground.
    float slopeLimit = 45;
    /// The highest step it climbs while on the ground, in units.
    float stepHeight = 0.3f;
    /// The gap it keeps to what it touches, in units.
    float skinWidth = 0.01f;
    /// Whether the animation's root motion moves it. No animation here supplies root motion yet:
    /// the flag is kept for the states that hand movement over to one.
    bool useRootMotion = false;
    /// On: it never reports ground contact (`grounded()` is false).
    bool alwaysNotGrounded = false;
    /// On: before each move it turns its up direction to `constrainedUp`.
    bool constrainRotation = true;
    /// The up direction the rotation constraint keeps.
    Vec3 constrainedUp = Vec3::up();

    CharacterMotor() = default;
    ~CharacterMotor() override;

    /// Takes the capsule as its body and joins the motion system.
    void onCreate() override;

    /// World velocity in units per second.
    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 unitsPerSecond) { velocity_ = unitsPerSecond; }
    /// The velocity's component along the up direction, as a vector.
    Vec3 verticalVelocity() const;
    /// Replaces the velocity's component along the up direction by `v`, keeping the rest.
    void setVerticalVelocity(Vec3 v);
    /// The body's up direction (unit).
    Vec3 up() const;
    /// Turns the body the shortest way so its up axis points along `direction`; a zero vector
    /// changes nothing.
    void setUp(Vec3 direction);
    /// The body's forward direction (unit).
    Vec3 forward() const;
    /// Turns the body about its up axis to face `direction`; a direction along the up axis (or
    /// zero) changes nothing.
    void setForward(Vec3 direction);

    /// Standing on ground after the last move (never while `alwaysNotGrounded` is on).
    bool grounded() const { return grounded_ && !alwaysNotGrounded; }
    /// The ground's unit normal after the last move; up when not on ground.
    Vec3 groundNormal() const { return groundNormal_; }

    /// The capsule as it stands now in world space; nullopt without a valid CapsuleCollider.
    std::optional<Capsule> capsule() const;

    /// One physics step of `dt` seconds: turn to the constraint, get out of shallow overlaps,
    /// move by the velocity, find the ground. Called by the motion system.
    void move(float dt);

private:
    struct Slide {
        Vec3 moved;
        bool blocked = false;  ///< stopped by something that is not ground
        bool landed = false;   ///< touched ground on the way
    };

    Slide slide(Vec3 motion, bool lateral);
    void stepUp(Vec3 start, Vec3 lateral, const Slide& plain, Vec3 velocityBefore);
    void depenetrate();
    void probeGround(bool snap);
    bool walkable(Vec3 normal) const;
    bool standsOn(const SweepHit& hit) const;
    int layerMask() const;
    void shift(Vec3 by);
    void push(Vec3 walk);

    PhysicsWorld* physics_ = nullptr;
    MotionSystem* system_ = nullptr;
    CapsuleCollider* collider_ = nullptr;
    Vec3 velocity_;
    Vec3 groundNormal_ = Vec3::up();
    // Taken at the start of each move.
    int mask_ = 0;  ///< layers it collides with
    Capsule body_;  ///< the capsule where the move has got to
    Vec3 at_;       ///< the object's position where the move has got to
    Vec3 up_;
    bool grounded_ = false;
};
