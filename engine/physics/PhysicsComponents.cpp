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

// The loader writes the fields before the collider registers with the physics world, so it may
// write them directly; code goes through the setters.
void registerPhysicsComponents(ComponentRegistry& registry) {
    // The base's fields, named through the derived type so the builder can deduce it.
    auto collider = [&registry]<class C>(std::type_identity<C>, std::string name) {
        auto type = registry.add<C>(std::move(name));
        type.field("isTrigger", static_cast<bool C::*>(&Collider::trigger_))
            .field("friction", static_cast<float C::*>(&Collider::friction_), kNonNegative)
            .field("restitution", static_cast<float C::*>(&Collider::restitution_), FieldRange{0, 1})
            .rule(Rule::Severity::Refusal, zeroScale);
        return type;
    };
    collider(std::type_identity<BoxCollider>{}, "BoxCollider")
        .describe("a box around center in the object's space, scaled by the object")
        .field("center", &BoxCollider::center_)
        .field("size", &BoxCollider::size_, kNonNegative);
    collider(std::type_identity<SphereCollider>{}, "SphereCollider")
        .describe("a sphere around center")
        .field("center", &SphereCollider::center_)
        .field("radius", &SphereCollider::radius_, kNonNegative);
    collider(std::type_identity<CapsuleCollider>{}, "CapsuleCollider")
        .describe("a capsule along an axis of the object")
        .field("center", &CapsuleCollider::center_)
        .field("radius", &CapsuleCollider::radius_, kNonNegative)
        .field("height", &CapsuleCollider::height_, kNonNegative)
        .field("direction", &CapsuleCollider::direction_, FieldRange{0, 2});
    collider(std::type_identity<MeshCollider>{}, "MeshCollider")
        .describe("the convex hull of a mesh's vertices")
        .field("mesh", &MeshCollider::mesh_);
    registry.add<RigidBody>("RigidBody").describe("simulates the object in world space with its colliders")
        .field("mass", &RigidBody::mass, kPositive)
        .field("useGravity", &RigidBody::useGravity)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("freezeRotation", &RigidBody::freezeRotation)
        .field("linearDamping", &RigidBody::linearDamping, FieldRange{0, 1})
        .field("angularDamping", &RigidBody::angularDamping, FieldRange{0, 1})
        .rule(Rule::Severity::Refusal, zeroScale);
}
