#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

/// A half-space: points with dot(normal, p) <= offset are inside.
struct Plane {
    Vec3 normal;       ///< unit, pointing out
    float offset = 0;  ///< dot(normal, p) of any point p on the plane
};

/// The convex hull of a point set, with what exact queries need: its vertices, its faces as
/// vertex loops counter-clockwise seen from outside, and the planes bounding it. A flat point set
/// gives a polygon (two opposite face planes and one plane per edge); collinear points give a
/// segment and a single point gives a point, both without faces.
struct ConvexHull {
    /// The points on the hull, exactly as given.
    std::vector<Vec3> vertices;
    /// Each face as indices into `vertices`.
    std::vector<std::vector<int>> faces;
    /// Every bounding plane: the face planes, and for a flat hull also one plane per edge.
    std::vector<Plane> planes;
    /// The planes of `faces`, in the same order (no edge planes).
    std::vector<Plane> facePlanes;
    /// All points in one plane: a polygon without thickness.
    bool flat = false;

    /// The hull of `points`; an empty hull for no points.
    static ConvexHull of(const std::vector<Vec3>& points);

    /// Distance from `point` to the hull; 0 inside it.
    float distanceTo(Vec3 point) const;
    /// Where the ray from `origin` along unit `direction` first enters the hull within
    /// `maxDistance`: distance and outward normal. A ray starting inside does not hit.
    std::optional<std::pair<float, Vec3>> raycast(Vec3 origin, Vec3 direction, float maxDistance) const;
};
