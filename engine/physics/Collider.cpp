/*
 * Registers a collider with the physics world on creation, passes later changes on through its
 * link, and unregisters it on destruction.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeQueries.h"

Collider::~Collider() {
    if (world_ && link_) world_->removeCollider(*this);
}

void Collider::onCreate() {
    // A repeated call must not register the collider twice.
    if (world_) return;
    world_ = &scene().systems().require<PhysicsWorld>();
    world_->addCollider(*this);
}

void Collider::noteChanged() {
    if (link_) link_->changed();
}

RigidBody* Collider::attachedBody() const {
    // The search starts at the collider's own object, so a body there wins over a parent's.
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (RigidBody* body = o->find<RigidBody>()) return body;
    return nullptr;
}

std::optional<Bounds> Collider::worldBounds() const {
    ColliderShape configured = shape();
    Vec3 scale = object().worldScale();
    GeometryResult result = makeGeometry(configured, scale);
    if (!result.geometry) return std::nullopt;
    Quat rotation = object().rotation();
    // A Placement holds no scale, so the centre is scaled first, then rotated into world space.
    Placement at{object().position() + rotation * scaledCenter(configured, scale), rotation};
    return shapeBounds(*result.geometry, at);
}
