#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/FieldRange.h"

#include <optional>
#include <type_traits>

namespace {
// A collider or body scaled to nothing on some axis has no shape the physics can work with.
std::optional<RuleFinding> zeroScale(const Component& self) {
    const SceneObject& own = self.object();
    for (const SceneObject* at = &own; at; at = at->parent()) {
        const Vec3 scale = at->localScale();
        if (scale.x != 0 && scale.y != 0 && scale.z != 0) continue;
        return RuleFinding{at == &own ? "a zero scale on an object with a collider or a body"
                                      : "a zero scale above '" + own.path() + "', which has a collider or a body",
                           "scale", at};
    }
    return std::nullopt;
}
}  // namespace

// Content and scripts set the fields through the components' setters, as code does, so that
// the physics world hears of every change.
void registerPhysicsComponents(ComponentRegistry& registry) {
    // The base's fields, registered for each collider type.
    auto collider = [&registry]<class C>(std::type_identity<C>, std::string name) {
        auto type = registry.add<C>(std::move(name));
        type.field("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
            .field("friction", &Collider::friction, &Collider::setFriction, kNonNegative)
            .field("restitution", &Collider::restitution, &Collider::setRestitution, FieldRange{0, 1})
            .rule(Rule::Severity::Refusal, zeroScale);
        return type;
    };
    collider(std::type_identity<BoxCollider>{}, "BoxCollider")
        .describe("a box around center in the object's space, scaled by the object")
        .field("center", &BoxCollider::center, &BoxCollider::setCenter)
        .field("size", &BoxCollider::size, &BoxCollider::setSize, kNonNegative);
    collider(std::type_identity<SphereCollider>{}, "SphereCollider")
        .describe("a sphere around center")
        .field("center", &SphereCollider::center, &SphereCollider::setCenter)
        .field("radius", &SphereCollider::radius, &SphereCollider::setRadius, kNonNegative);
    collider(std::type_identity<CapsuleCollider>{}, "CapsuleCollider")
        .describe("a capsule along an axis of the object")
        .field("center", &CapsuleCollider::center, &CapsuleCollider::setCenter)
        .field("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius, kNonNegative)
        .field("height", &CapsuleCollider::height, &CapsuleCollider::setHeight, kNonNegative)
        .field("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection, FieldRange{0, 2});
    collider(std::type_identity<MeshCollider>{}, "MeshCollider")
        .describe("the convex hull of a mesh's vertices")
        .field("mesh", &MeshCollider::mesh, &MeshCollider::setMesh);
    registry.add<RigidBody>("RigidBody").describe("simulates the object in world space with its colliders")
        .field("mass", &RigidBody::mass, &RigidBody::setMass, kPositive)
        .field("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity)
        .field("isKinematic", &RigidBody::isKinematic, &RigidBody::setKinematic)
        .field("freezeRotation", &RigidBody::freezeRotation, &RigidBody::setFreezeRotation)
        .field("linearDamping", &RigidBody::linearDamping, &RigidBody::setLinearDamping, FieldRange{0, 1})
        .field("angularDamping", &RigidBody::angularDamping, &RigidBody::setAngularDamping, FieldRange{0, 1})
        .rule(Rule::Severity::Refusal, zeroScale);
}
