#include "engine/physics/RigidBody.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/BulletWorld.h"

namespace {
btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
float safeDivide(float a, float b) { return b != 0 ? a / b : 0.0f; }
}  // namespace

RigidBody::~RigidBody() {
    if (world_ && record_) world_->removeBody(*this);
}

void RigidBody::onCreate() {
    if (world_) return;
    world_ = &scene().systems().require<PhysicsWorld>();
    world_->addBody(*this);
}

Vec3 RigidBody::velocity() const {
    if (record_ && record_->inWorld() && !record_->kinematic) return fromBullet(record_->body->getLinearVelocity());
    if (record_ && record_->inWorld()) return fromBullet(record_->body->getLinearVelocity());
    return velocity_;
}

void RigidBody::setVelocity(Vec3 v) {
    velocity_ = v;
    if (record_ && record_->inWorld() && !record_->kinematic) {
        record_->body->setLinearVelocity(toBullet(v));
        record_->body->activate(true);
    }
}

Vec3 RigidBody::angularVelocity() const {
    if (record_ && record_->inWorld()) return fromBullet(record_->body->getAngularVelocity());
    return angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    if (record_ && record_->inWorld() && !record_->kinematic) {
        record_->body->setAngularVelocity(toBullet(w) * record_->body->getAngularFactor());
        record_->body->activate(true);
    }
}

Vec3 RigidBody::position() const { return object().position(); }
void RigidBody::setPosition(Vec3 world) { object().setPosition(world); }

Vec3 RigidBody::centerOfMass() const {
    if (centerOfMass_) return *centerOfMass_;
    if (!record_ || !record_->body) return {};
    Vec3 s = record_->appliedScale;
    Vec3 c = record_->centerOffset;
    return {safeDivide(c.x, s.x), safeDivide(c.y, s.y), safeDivide(c.z, s.z)};
}

void RigidBody::setCenterOfMass(Vec3 local) { centerOfMass_ = local; }

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    switch (mode) {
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

bool RigidBody::isSleeping() const { return record_ && record_->inWorld() && !record_->body->isActive(); }

void RigidBody::wakeUp() {
    if (record_ && record_->inWorld() && !record_->kinematic) record_->body->activate(true);
}
