#pragma once

#include "engine/physics/Collider.h"

/// A sphere around `center`; its radius is scaled by the largest of its object's scale axes.
class SphereCollider : public Collider {
public:
    /// Centre in the object's local space.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center) { change(center_, center); }
    /// Radius in the object's local space.
    float radius() const { return radius_; }
    void setRadius(float radius) { change(radius_, radius); }

    /// The sphere as configured.
    ColliderShape shape() const override;

private:
    Vec3 center_;
    float radius_ = 0.5f;
};
