#include "engine/physics/CapsuleCollider.h"

void CapsuleCollider::setCenter(Vec3 center) {
    center_ = center;
    noteChanged();
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    noteChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    noteChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = axis;
    noteChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ShapeKind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}
