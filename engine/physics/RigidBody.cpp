/*
 * Ties a body component to the physics world through `link_`. While the link is null, the readers
 * fall back on values held here; once it is set, velocities and sleep state come from the link.
 * Forces and torques are only summed in `pending_`, and nothing in these methods applies them.
 * Position is not stored here at all but is read from and written to the object.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

RigidBody::~RigidBody() {
    if (world_ && link_) world_->removeBody(*this);
}

void RigidBody::onCreate() {
    // A repeated call stops here, so the body is added to the world once.
    if (world_) return;
    world_ = &scene().systems().require<PhysicsWorld>();
    world_->addBody(*this);
}

void RigidBody::objectChanged() {
    if (link_) link_->objectChanged();
}

Vec3 RigidBody::velocity() const { return link_ ? link_->velocity() : velocity_; }

void RigidBody::setVelocity(Vec3 v) {
    // Written even with a link, although `velocity()` then reads the link, so the two values can
    // differ.
    velocity_ = v;
    if (link_) link_->setVelocity(v);
}

Vec3 RigidBody::angularVelocity() const { return link_ ? link_->angularVelocity() : angularVelocity_; }

void RigidBody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    if (link_) link_->setAngularVelocity(w);
}

Vec3 RigidBody::position() const { return object().position(); }
void RigidBody::setPosition(Vec3 world) { object().setPosition(world); }

Vec3 RigidBody::centerOfMass() const {
    // A centre set by code wins, with or without a link.
    if (centerOfMass_) return *centerOfMass_;
    if (!link_) return {};
    return link_->automaticCenterOfMass().value_or(Vec3{});
}

void RigidBody::setCenterOfMass(Vec3 local) { change(centerOfMass_, std::optional<Vec3>(local)); }

void RigidBody::resetCenterOfMass() { change(centerOfMass_, std::optional<Vec3>()); }

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    switch (mode) {
        // Each mode has its own sum, so two forces of (0, 5, 0) leave (0, 10, 0).
        case ForceMode::Force: pending_.force += force; break;
        case ForceMode::Acceleration: pending_.acceleration += force; break;
        case ForceMode::Impulse: pending_.impulse += force; break;
        case ForceMode::VelocityChange: pending_.velocityChange += force; break;
    }
    pending_.any = true;
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: pending_.torque += torque; break;
        case ForceMode::Acceleration: pending_.angularAcceleration += torque; break;
        case ForceMode::Impulse: pending_.angularImpulse += torque; break;
        case ForceMode::VelocityChange: pending_.angularVelocityChange += torque; break;
    }
    pending_.any = true;
}

bool RigidBody::isSleeping() const { return link_ && link_->sleeping(); }

void RigidBody::wakeUp() {
    if (link_) link_->wake();
}
