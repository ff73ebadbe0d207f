#pragma once

#include "engine/physics/Collider.h"

/// A capsule around `center` along a local axis: `height` from end to end, caps included (a
/// height below twice the radius gives a sphere).
class CapsuleCollider : public Collider {
public:
    /// Centre in the object's local space.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center) { change(center_, center); }
    /// Radius of the caps and the cylinder between them.
    float radius() const { return radius_; }
    void setRadius(float radius) { change(radius_, radius); }
    /// End to end along `direction`, caps included.
    float height() const { return height_; }
    void setHeight(float height) { change(height_, height); }
    /// The axis: 0 x, 1 y, 2 z.
    int direction() const { return direction_; }
    void setDirection(int axis) { change(direction_, axis); }

    /// The capsule as configured.
    ColliderShape shape() const override;

private:
    Vec3 center_;
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};
