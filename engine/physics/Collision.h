#pragma once

#include "engine/core/Math.h"

class Collider;
class SceneObject;

/// What `Component::onCollision` receives when two colliders begin touching (at least one of
/// them on a dynamic rigid body). Seen from the receiving side.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The object of the other collider's rigid body, or the other collider's own object.
    SceneObject* object = nullptr;
    /// Total impulse the contact applied to the receiving side in the step it began (N s).
    Vec3 impulse;
    /// A world point of the contact (the one that took the largest impulse).
    Vec3 point;
    /// Velocity of the other side relative to the receiving side at `point`, as it was at the
    /// start of that step (m/s).
    Vec3 relativeVelocity;
};
