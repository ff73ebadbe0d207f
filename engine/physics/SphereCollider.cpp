/*
 * Packs the sphere's local centre and radius into a description, object scale unapplied.
 */
#include "engine/physics/SphereCollider.h"

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}
