#pragma once

#include "engine/physics/Collider.h"

/// An oriented box around `center`, scaled by its object's scale. Contacts and overlap queries
/// see its edges rounded by the collision margin (0.04); rays hit the true box.
class BoxCollider : public Collider {
public:
    /// Centre in the object's local space.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center) { change(center_, center); }
    /// Edge lengths in the object's local space.
    Vec3 size() const { return size_; }
    void setSize(Vec3 size) { change(size_, size); }

    /// The box as configured.
    ColliderShape shape() const override;

private:
    Vec3 center_;
    Vec3 size_ = Vec3::one();
};
