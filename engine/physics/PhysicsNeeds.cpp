/*
 * Builds the requirements a component can declare about its object's physics, each pairing a text
 * with a predicate. The predicates look only at components of the object they are given, not at
 * its parents or children.
 */
#include "engine/physics/PhysicsNeeds.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace has {

Requirement collider() {
    return {"a collider (BoxCollider, SphereCollider, CapsuleCollider or MeshCollider)",
            [](const Component&, const SceneObject& object) { return object.find<Collider>() != nullptr; }};
}

Requirement trigger() {
    return {"a BoxCollider with isTrigger: true", [](const Component&, const SceneObject& object) {
                for (const auto& c : object.components())
                    if (auto* collider = dynamic_cast<const Collider*>(c.get()); collider && collider->isTrigger()) return true;
                return false;
            }};
}

// The flag is captured by value because the predicate runs after this call has returned. Without
// it, a kinematic body satisfies the requirement too.
Requirement body(bool kinematic) {
    return {kinematic ? "a RigidBody with isKinematic: true" : "a RigidBody",
            [kinematic](const Component&, const SceneObject& object) {
                const RigidBody* rb = object.find<RigidBody>();
                return rb && (!kinematic || rb->isKinematic());
            }};
}

}  // namespace has
