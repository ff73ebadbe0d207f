#include "engine/physics/BoxCollider.h"

void BoxCollider::setCenter(Vec3 center) {
    center_ = center;
    noteChanged();
}

void BoxCollider::setSize(Vec3 size) {
    size_ = size;
    noteChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ShapeKind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}
