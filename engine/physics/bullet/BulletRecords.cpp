/*
 * Passes what components ask of their records on to Bullet, and answers from kept values while a
 * body is out of the world. Velocity setters store the value first, then hand it to Bullet and
 * wake the body only if it is simulated and not kinematic. Collider placements are refreshed late,
 * by `catchUp`, from the last written pose.
 */
#include "engine/physics/bullet/BulletRecords.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace {
float safeDivide(float a, float b) { return b != 0 ? a / b : 0.0f; }
}  // namespace

void ColliderRecord::changed() {
    if (noted || !changes) return;
    noted = true;
    changes->push_back(this);
}

Vec3 BodyRecord::velocity() const { return inWorld() ? fromBullet(body->getLinearVelocity()) : keptVelocity; }

void BodyRecord::setVelocity(Vec3 v) {
    keptVelocity = v;
    if (inWorld() && !kinematic) {
        body->setLinearVelocity(toBullet(v));
        body->activate(true);
    }
}

Vec3 BodyRecord::angularVelocity() const { return inWorld() ? fromBullet(body->getAngularVelocity()) : keptAngular; }

void BodyRecord::setAngularVelocity(Vec3 w) {
    keptAngular = w;
    if (inWorld() && !kinematic) {
        // An axis with factor 0 gets no spin: factor (0, 1, 0) turns (1, 2, 3) into (0, 2, 0).
        body->setAngularVelocity(toBullet(w) * body->getAngularFactor());
        body->activate(true);
    }
}

std::optional<Vec3> BodyRecord::automaticCenterOfMass() const {
    if (!body) return std::nullopt;
    // Undoes the scale built into the offset; an axis scaled to 0 yields 0.
    return Vec3{safeDivide(centerOffset.x, appliedScale.x), safeDivide(centerOffset.y, appliedScale.y),
                safeDivide(centerOffset.z, appliedScale.z)};
}

void BodyRecord::catchUp() {
    moved = false;
    for (ColliderRecord* s : solids) s->placement = written * s->relative;
}

bool BodyRecord::sleeping() const { return inWorld() && !body->isActive(); }

void BodyRecord::wake() {
    if (inWorld() && !kinematic) body->activate(true);
}

ColliderRecord* colliderOf(const ProxyInfo& info, int childIndex) {
    if (info.collider) return info.collider;
    if (!info.body) return nullptr;
    const auto& solids = info.body->solids;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < solids.size()) return solids[childIndex];
    // An index outside the list still identifies a lone collider; with several it would be
    // ambiguous, so the answer is nullptr.
    return solids.size() == 1 ? solids.front() : nullptr;
}

SceneObject& ownerObject(const ColliderRecord& record) {
    return record.body ? record.body->component->object() : record.collider->object();
}
