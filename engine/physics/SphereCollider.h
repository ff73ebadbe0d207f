#pragma once

#include "engine/physics/Collider.h"

/// A sphere around `center`; its radius is scaled by the largest of its object's scale axes.
class SphereCollider : public Collider {
public:
    /// Centre in the object's local space.
    Vec3 center;
    float radius = 0.5f;

    ColliderShape shape() const override;
};
