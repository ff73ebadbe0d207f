/*
 * Describes the collider and rigid body types to the component registry: their field names,
 * accessors, accepted ranges, units and help texts. The four collider types pass through one
 * generic lambda that registers the fields they share, then each adds its own geometry to the
 * result. The rigid body is registered directly. All five types carry the same scale rule, which
 * searches from the component's object up through its parents.
 */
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
std::vector<RuleFinding> zeroScale(const Component& self) {
    // Kept by reference so the loop can compare addresses and tell a zero on the object itself
    // from one inherited from a parent.
    const SceneObject& own = self.object();
    // Parents count because their scales multiply down: a local scale of (1, 1, 1) under a parent
    // of (1, 0, 1) still leaves the object with no height.
    for (const SceneObject* at = &own; at; at = at->parent()) {
        const Vec3 scale = at->localScale();
        // Only an exact zero on an axis fails; negative and very small scales pass.
        if (scale.x != 0 && scale.y != 0 && scale.z != 0) continue;
        // Stops at the nearest zero, so one call gives at most one finding. It points at the
        // object whose scale is zero, which may be a parent, and the text then names the object
        // that suffers from it.
        return {{at == &own ? "a zero scale on an object with a collider or a body"
                                      : "a zero scale above '" + own.path() + "', which has a collider or a body",
                           "scale", at}};
    }
    // An empty list means that neither the object nor a parent has a zero scale.
    return {};
}
}  // namespace

// Content and scripts set the fields through the components' setters, as code does, so that
// the physics world hears of every change.
void registerPhysicsComponents(ComponentRegistry& registry) {
    // The base's fields, registered for each collider type.
    auto collider = [&registry]<class C>(std::type_identity<C>, std::string name) {
        // C is deduced from the type_identity argument, an empty tag, so no collider has to be
        // constructed to name its type.
        auto type = registry.add<C>(std::move(name));
        type.field("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
            .about("a trigger volume: tells what enters and leaves it, and collides with nothing")
            .field("friction", &Collider::friction, &Collider::setFriction, kNonNegative)
            .about("how much it grips what slides on it; two surfaces multiply theirs")
            .field("restitution", &Collider::restitution, &Collider::setRestitution, FieldRange{0, 1})
            .about("how much of a hit's speed bounces back", units::fraction)
            .rule(Rule::Severity::Refusal, zeroScale);
        // Handed back so that each call below can go on adding the fields only its own type has.
        return type;
    };
    // Size holds full edge lengths, not half extents, and zero is within its range.
    collider(std::type_identity<BoxCollider>{}, "BoxCollider")
        .describe("a box around center in the object's space, scaled by the object")
        .field("center", &BoxCollider::center, &BoxCollider::setCenter).about("the middle of the box in the object's space", units::length)
        .field("size", &BoxCollider::size, &BoxCollider::setSize, kNonNegative).about("the box's edges before the object's scale", units::length);
    collider(std::type_identity<SphereCollider>{}, "SphereCollider")
        .describe("a sphere around center")
        .field("center", &SphereCollider::center, &SphereCollider::setCenter).about("the middle of the sphere in the object's space", units::length)
        .field("radius", &SphereCollider::radius, &SphereCollider::setRadius, kNonNegative).about("the radius before the object's scale", units::length);
    // Height includes the round ends: radius 0.5 and height 2 leave a straight part of 2 - 2 * 0.5
    // = 1.
    collider(std::type_identity<CapsuleCollider>{}, "CapsuleCollider")
        .describe("a capsule along an axis of the object")
        .field("center", &CapsuleCollider::center, &CapsuleCollider::setCenter).about("the middle of the capsule in the object's space", units::length)
        .field("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius, kNonNegative).about("the radius of its round ends", units::length)
        .field("height", &CapsuleCollider::height, &CapsuleCollider::setHeight, kNonNegative).about("its length end to end, the round ends included", units::length)
        .field("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection, FieldRange{0, 2}).about("the axis it lies along: 0 x, 1 y, 2 z");
    collider(std::type_identity<MeshCollider>{}, "MeshCollider")
        .describe("the convex hull of a mesh's vertices")
        .field("mesh", &MeshCollider::mesh, &MeshCollider::setMesh).about("the mesh whose vertices' convex hull it is");
    // Not a collider, so it can't go through the lambda and has to attach the scale rule itself.
    // Mass uses kPositive where the collider sizes use kNonNegative.
    registry.add<RigidBody>("RigidBody").describe("simulates the object in world space with its colliders")
        .field("mass", &RigidBody::mass, &RigidBody::setMass, kPositive).about("how heavy the body is; a prop weighs about 1", units::mass)
        .field("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity).about("whether gravity pulls it")
        .field("isKinematic", &RigidBody::isKinematic, &RigidBody::setKinematic).about("moved only by code and scripts, pushing what it meets")
        .field("freezeRotation", &RigidBody::freezeRotation, &RigidBody::setFreezeRotation).about("whether contacts leave its rotation alone")
        .field("linearDamping", &RigidBody::linearDamping, &RigidBody::setLinearDamping, FieldRange{0, 1}).about("the share of its speed lost per second", units::fraction)
        .field("angularDamping", &RigidBody::angularDamping, &RigidBody::setAngularDamping, FieldRange{0, 1}).about("the share of its spin lost per second", units::fraction)
        .rule(Rule::Severity::Refusal, zeroScale);
}
