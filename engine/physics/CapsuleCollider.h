#pragma once

#include "engine/physics/Collider.h"

/// A capsule around `center` along a local axis: `height` from end to end, caps included (a
/// height below twice the radius gives a sphere).
class CapsuleCollider : public Collider {
public:
    /// Centre in the object's local space.
    Vec3 center;
    /// Radius of the caps and the cylinder between them.
    float radius = 0.5f;
    /// End to end along `direction`, caps included.
    float height = 2;
    /// The axis: 0 x, 1 y, 2 z.
    int direction = 1;

    /// The capsule as configured.
    ColliderShape shape() const override;
};
