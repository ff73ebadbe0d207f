#pragma once

#include <memory>

#include "engine/core/Math.h"

struct Mesh;

/// The kinds of collider geometry.
enum class ShapeKind { Box, Sphere, Capsule, ConvexMesh };

/// A collider's configured geometry in its object's local space, before the object's scale.
struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center;                 ///< in the object's local space
    Vec3 size = Vec3::one();     ///< box: full edge lengths
    float radius = 0.5f;         ///< sphere and capsule
    float height = 2;            ///< capsule: end to end, caps included
    int direction = 1;           ///< capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<Mesh> mesh;  ///< convex mesh: the hull of its vertices

    /// Same kind and fields (the same mesh object, not equal vertices).
    bool operator==(const ColliderShape&) const = default;
};

/// Where a collider or a body is in the world: a position and a unit rotation, no scale.
struct Placement {
    Vec3 position;  ///< world space
    Quat rotation;  ///< unit

    /// A world point in this placement's local frame.
    Vec3 toLocal(Vec3 world) const { return rotation.inverse() * (world - position); }
    /// A local point in world space.
    Vec3 toWorld(Vec3 local) const { return position + rotation * local; }
    /// This placement followed by `local` (a placement given in this one's frame).
    Placement operator*(const Placement& local) const {
        return {toWorld(local.position), rotation * local.rotation};
    }
    /// The inverse transform.
    Placement inverse() const {
        Quat inv = rotation.inverse();
        return {inv * -position, inv};
    }
};

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 min, max;

    /// The middle of the box.
    Vec3 centre() const { return (min + max) * 0.5f; }
    /// The smallest box holding both.
    Bounds merged(const Bounds& other) const;
};
