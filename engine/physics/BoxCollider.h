#pragma once

#include "engine/physics/Collider.h"

/// An oriented box around `center`, scaled by its object's scale. Contacts and overlap queries
/// see its edges rounded by the collision margin (0.04); rays hit the true box.
class BoxCollider : public Collider {
public:
    /// Centre in the object's local space.
    Vec3 center;
    /// Edge lengths in the object's local space.
    Vec3 size = Vec3::one();

    /// The box as configured.
    ColliderShape shape() const override;
};
