#include "engine/physics/SphereCollider.h"

void SphereCollider::setCenter(Vec3 center) {
    center_ = center;
    noteChanged();
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    noteChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}
