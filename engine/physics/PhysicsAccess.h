#pragma once

// For the physics world alone; game code never includes this.

#include <optional>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLinks.h"
#include "engine/physics/RigidBody.h"

/// The physics world's door into colliders and rigid bodies: their links, a body's pending
/// forces, its configured centre of mass and the velocities it starts with. The only friend of
/// those components.
class PhysicsAccess {
public:
    /// The collider's link, or nullptr while it is not registered.
    static ColliderLink* link(const Collider& collider) { return collider.link_; }
    /// Attaches (or with nullptr, detaches) the collider's link.
    static void setLink(Collider& collider, ColliderLink* link) { collider.link_ = link; }
    /// The body's link, or nullptr while it is not registered.
    static BodyLink* link(const RigidBody& body) { return body.link_; }
    /// Attaches (or with nullptr, detaches) the body's link.
    static void setLink(RigidBody& body, BodyLink* link) { body.link_ = link; }
    /// Whether code asked for forces since the last step.
    static bool hasPendingForces(const RigidBody& body) { return body.pending_.any; }
    /// The forces asked for since the last step; clears them.
    static PendingForces takePendingForces(RigidBody& body) { return std::exchange(body.pending_, {}); }
    /// The centre of mass set by code (object space), or nullopt for the automatic one.
    static const std::optional<Vec3>& configuredCenterOfMass(const RigidBody& body) { return body.centerOfMass_; }
    /// The velocity code gave the body before it was first simulated.
    static Vec3 startVelocity(const RigidBody& body) { return body.velocity_; }
    /// The angular velocity code gave the body before it was first simulated.
    static Vec3 startAngularVelocity(const RigidBody& body) { return body.angularVelocity_; }
};
