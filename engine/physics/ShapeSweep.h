#pragma once

#include <optional>

#include "engine/physics/ShapeQueries.h"

/// A capsule in world space: the segment between its cap centres, and its radius.
struct Capsule {
    Vec3 a, b;
    float radius = 0;
};

/// How far apart a capsule and a shape are: the gap between their surfaces (negative while
/// they overlap without their cores crossing), the unit normal from the shape towards the
/// capsule and the shape's surface point nearest the capsule, all in world space.
struct Separation {
    float gap = 0;
    Vec3 normal;
    Vec3 point;
};

/// First touch of a capsule moving along a unit direction: how far it moved, and the
/// separation there.
struct SweepContact {
    float distance = 0;
    Vec3 normal;
    Vec3 point;
};

/// The separation of the capsule from the true shape (boxes without rounding, hulls with their
/// margin) at `placement`; nullopt when their cores cross (the capsule's segment is inside the
/// shape, too deep to say which way is out).
std::optional<Separation> separation(const ShapeGeometry& shape, const Placement& placement, const Capsule& capsule);

/// Where the capsule, moved along unit `direction`, first touches the shape within
/// `maxDistance` (touching within `kSweepTolerance` counts). A capsule that starts touching or
/// overlapping hits at 0 if it moves further in, and not at all if it moves out or along the
/// surface. Cores that already cross give no hit. Exact to `kSweepTolerance`.
std::optional<SweepContact> sweepCapsule(const ShapeGeometry& shape, const Placement& placement, const Capsule& capsule,
                                         Vec3 direction, float maxDistance);

/// Gap at which a sweep counts a touch, in world units.
inline constexpr float kSweepTolerance = 1e-4f;
