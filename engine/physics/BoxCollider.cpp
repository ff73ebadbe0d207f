/*
 * Hands a box collider's configured centre and size, unscaled, to physics.
 */
#include "engine/physics/BoxCollider.h"

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ShapeKind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}
