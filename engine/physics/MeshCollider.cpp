/*
 * Packages the collider's mesh as a convex-mesh shape for the physics.
 */
#include "engine/physics/MeshCollider.h"

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ShapeKind::ConvexMesh;
    s.mesh = mesh_;
    return s;
}
