#pragma once

#include <optional>

#include "engine/core/Math.h"

class Collider;
class RigidBody;

/// What code asked of a rigid body that acts in the next step (see `ForceMode`).
struct PendingForces {
    bool any = false;  // first: each step reads it beside the body's settings
    Vec3 force, acceleration, impulse, velocityChange;
    Vec3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
};

/// The simulation's side of one collider, as its component holds it. Made by the physics world
/// when the collider registers; gone when it leaves or the world is cleared.
class ColliderLink {
public:
    /// Whether the collider takes part in contacts and queries now.
    virtual bool simulated() const = 0;
    /// The collider's configuration, its switch or its object changed; it is looked at again at
    /// the next synchronisation.
    virtual void changed() = 0;

protected:
    ~ColliderLink() = default;
};

/// The simulation's side of one rigid body, in the engine's own types. Made by the physics world
/// when the body registers; gone when it leaves or the world is cleared.
class BodyLink {
public:
    /// Linear velocity of the centre of mass, world space, m/s; kept while out of the simulation.
    virtual Vec3 velocity() const = 0;
    /// Sets it at once (a kinematic body ignores it).
    virtual void setVelocity(Vec3 metresPerSecond) = 0;
    /// Angular velocity, world space, rad/s; kept while out of the simulation.
    virtual Vec3 angularVelocity() const = 0;
    /// Sets it at once (a frozen rotation keeps it at zero; a kinematic body ignores it).
    virtual void setAngularVelocity(Vec3 radiansPerSecond) = 0;
    /// The centre of mass found from the body's colliders, object space; nullopt before the body
    /// is first simulated.
    virtual std::optional<Vec3> automaticCenterOfMass() const = 0;
    /// Simulated and at rest.
    virtual bool sleeping() const = 0;
    /// Wakes a simulated dynamic body.
    virtual void wake() = 0;
    /// The body's object or one of its parents moved, switched active or changed layer; the
    /// object is looked at again at the next synchronisation.
    virtual void objectChanged() = 0;
    /// A setting of the body (mass, gravity, kind, rotation, damping, centre of mass) changed;
    /// the settings are looked at again at the next synchronisation.
    virtual void settingsChanged() = 0;

protected:
    ~BodyLink() = default;
};
