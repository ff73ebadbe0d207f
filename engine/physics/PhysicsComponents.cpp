#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/FieldRange.h"

namespace {
// The base's field, named through the derived type so the builder can deduce it.
template <class C>
TypeBuilder<C> collider(ComponentRegistry& registry, std::string name) {
    auto type = registry.add<C>(std::move(name));
    type.field("isTrigger", static_cast<bool C::*>(&Collider::isTrigger))
        .field("friction", static_cast<float C::*>(&Collider::friction), kNonNegative)
        .field("restitution", static_cast<float C::*>(&Collider::restitution), FieldRange{0, 1});
    return type;
}
}  // namespace

void registerPhysicsComponents(ComponentRegistry& registry) {
    collider<BoxCollider>(registry, "BoxCollider").describe("a box around center in the object's space, scaled by the object").field("center", &BoxCollider::center).field("size", &BoxCollider::size, kNonNegative);
    collider<SphereCollider>(registry, "SphereCollider").describe("a sphere around center").field("center", &SphereCollider::center).field("radius", &SphereCollider::radius, kNonNegative);
    collider<CapsuleCollider>(registry, "CapsuleCollider").describe("a capsule along an axis of the object")
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius, kNonNegative)
        .field("height", &CapsuleCollider::height, kNonNegative)
        .field("direction", &CapsuleCollider::direction, FieldRange{0, 2});
    collider<MeshCollider>(registry, "MeshCollider").describe("the convex hull of a mesh's vertices").field("mesh", &MeshCollider::mesh);
    registry.add<RigidBody>("RigidBody").describe("simulates the object in world space with its colliders")
        .field("mass", &RigidBody::mass, kPositive)
        .field("useGravity", &RigidBody::useGravity)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("freezeRotation", &RigidBody::freezeRotation)
        .field("linearDamping", &RigidBody::linearDamping, FieldRange{0, 1})
        .field("angularDamping", &RigidBody::angularDamping, FieldRange{0, 1});
}
