/*
 * Copies the capsule's settings, still unscaled, into a ColliderShape; unrelated fields keep their
 * defaults.
 */
#include "engine/physics/CapsuleCollider.h"

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ShapeKind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}
