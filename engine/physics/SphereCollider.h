#pragma once

#include "engine/physics/Collider.h"

/// A sphere around `center`; its radius is scaled by the largest of its object's scale axes.
class SphereCollider : public Collider {
public:
    /// Centre in the object's local space.
    Vec3 center;
    /// Radius in the object's local space.
    float radius = 0.5f;

    /// The sphere as configured.
    ColliderShape shape() const override;
};
