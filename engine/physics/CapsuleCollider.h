#pragma once

#include "engine/physics/Collider.h"

/// A capsule around `center` along a local axis: `height` from end to end, caps included (a
/// height below twice the radius gives a sphere).
class CapsuleCollider : public Collider {
public:
    /// Centre in the object's local space.
    Vec3 center;
    float radius = 0.5f;
    float height = 2;
    /// The axis: 0 x, 1 y, 2 z.
    int direction = 1;

    ColliderShape shape() const override;
};
