#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/ConvexHull.h"

/// Bullet's collision margin: boxes keep it inside their half extents (rounded corners) and
/// convex hulls add it outside, for contacts and overlap queries.
inline constexpr float kCollisionMargin = 0.04f;
/// A hull is inflated by at most this share of its longest side, so a small one collides near
/// its true shape: a 2 cm splinter with the full margin would be a 10 cm pebble. A flat hull needs
/// some thickness for Bullet to push it out of what it sinks into, hence the floor.
inline constexpr float kHullMarginShare = 0.1f;
inline constexpr float kMinimumHullMargin = 0.001f;

/// A collider's geometry in world units around its own frame (scale applied, centre removed).
struct ShapeGeometry {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents;        ///< box
    float radius = 0;        ///< sphere, capsule
    float halfSegment = 0;   ///< capsule: half the distance between the cap centres
    int axis = 1;            ///< capsule: 0 x, 1 y, 2 z
    float margin = 0;        ///< box: corner rounding; hull: inflation
    std::shared_ptr<const ConvexHull> hull;
};

/// The margin Bullet gives a hull: the full margin from 0.4 units across, less below.
float hullMargin(const ConvexHull& hull);

/// Bullet's rolling friction for a body of this shape: the lever, in units, by which its contacts
/// resist rolling, so that slivers and balls come to rest. At most a tenth of the shape's longest
/// side, so a small one still topples off its edge. Boxes cannot roll, and rolling friction adds
/// constraint rows to every contact, so they go without.
inline constexpr float kRollingFriction = 0.02f;
float rollingFriction(const ShapeGeometry& shape);

/// The geometry of `shape` on an object of world scale `scale`, or the reason it cannot be built
/// (named after the field at fault).
struct GeometryResult {
    std::optional<ShapeGeometry> geometry;
    std::string problem;
};
GeometryResult makeGeometry(const ColliderShape& shape, Vec3 scale);

/// The collider frame's offset from its object's origin, in the object's rotated frame.
Vec3 scaledCenter(const ColliderShape& shape, Vec3 scale);

/// First entry of a ray into a shape: distance along the ray and the outward surface normal.
struct ShapeHit {
    float distance;
    Vec3 normal;
};

/// The exact first intersection of the ray (local `origin`, unit `direction`) with the true
/// shape (boxes without rounding) within `maxDistance`. A ray starting inside does not hit.
std::optional<ShapeHit> raycastShape(const ShapeGeometry& shape, Vec3 origin, Vec3 direction, float maxDistance);

/// Whether a sphere (local `centre`) touches the shape as contacts see it: boxes rounded by
/// their margin, hulls inflated by theirs.
bool sphereTouchesShape(const ShapeGeometry& shape, Vec3 centre, float radius);

/// The world bounds of the shape at `placement`, margins included.
Bounds shapeBounds(const ShapeGeometry& shape, const Placement& placement);

/// Volume of the shape, for weighting an automatic centre of mass.
float shapeVolume(const ShapeGeometry& shape);
