/*
 * Turns collider settings into world-scaled geometry and answers ray, overlap, bounds and volume
 * queries on it. `makeGeometry` checks the settings, and the queries switch on the kind it stored
 * without checking again, so a convex geometry must carry its hull. Rays and overlap tests work in
 * the collider's own frame, and the caller brings points and directions there first. Ray tests on
 * boxes ignore the margin, while overlap tests and bounds take margins into account.
 */
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/Mesh.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float component(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
Vec3 unitAxis(int axis) { return axis == 0 ? Vec3::right() : axis == 1 ? Vec3::up() : Vec3::forward(); }

// Slab test: each axis gives the span of distances between its two faces, and the ray is in the
// box from the latest entry to the earliest exit. With half extents of 1, origin (-3, 0, 0) and
// direction (1, 0, 0), x gives 2 to 4, so the hit is at 2 with normal (-1, 0, 0).
std::optional<ShapeHit> rayBox(Vec3 halfExtents, Vec3 origin, Vec3 direction, float maxDistance) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        float o = component(origin, axis), d = component(direction, axis), h = component(halfExtents, axis);
        // A ray parallel to these faces never crosses them and would divide by zero: it either
        // misses outright or gets no limit from this axis.
        if (d == 0) {
            if (o < -h || o > h) return std::nullopt;
            continue;
        }
        float near = (d > 0 ? -h - o : h - o) / d;
        float far = (d > 0 ? h - o : -h - o) / d;
        // The comparison is strict, so a ray through an exact edge or corner takes the normal of
        // the lower axis.
        if (near > enter) {
            enter = near;
            enterAxis = axis;
            enterSign = d > 0 ? -1.0f : 1.0f;
        }
        exit = std::min(exit, far);
    }
    // A negative entry means the ray starts inside or the box lies behind it. No axis is recorded
    // when the direction is zero.
    if (enterAxis < 0 || enter > exit || enter < 0 || enter > maxDistance) return std::nullopt;
    return ShapeHit{enter, unitAxis(enterAxis) * enterSign};
}

// Entry into a sphere at `centre`, for a ray whose origin lies outside it.
std::optional<float> sphereEntry(Vec3 centre, float radius, Vec3 origin, Vec3 direction) {
    Vec3 m = origin - centre;
    float b = dot(m, direction);
    // Outside the sphere and heading away from its centre, the ray cannot enter.
    if (b > 0 && dot(m, m) > radius * radius) return std::nullopt;
    // r² less the squared distance of the centre from the line, rather than b² - c, which
    // cancels badly far away. The direction's length is taken as it is: a float "unit" vector
    // is off by 1e-7, which b² would turn into millimetres at a few tens of units.
    float a = dot(direction, direction);
    Vec3 across = m - direction * (b / a);
    float disc = radius * radius - dot(across, across);
    if (disc < 0) return std::nullopt;
    // The nearest approach to the centre, less half the chord. For radius 1 at the origin and a
    // ray from (-3, 0, 0) along x, that is 3 - 1 = 2. The floor of 0 absorbs rounding when the
    // origin is on the surface.
    return std::max(0.0f, -b / a - std::sqrt(disc / a));
}

std::optional<ShapeHit> raySphere(float radius, Vec3 origin, Vec3 direction, float maxDistance) {
    // A start inside is no hit; a start exactly on the surface still goes on to the entry test.
    if (dot(origin, origin) < radius * radius) return std::nullopt;
    auto t = sphereEntry({}, radius, origin, direction);
    if (!t || *t > maxDistance) return std::nullopt;
    return ShapeHit{*t, normalized(origin + direction * *t)};
}

Vec3 closestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len2 = dot(ab, ab);
    // The projection is held to the segment's ends. A segment of zero length, as in a capsule with
    // no straight part, gives `a` instead of dividing by zero.
    float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// Tests the side and both cap spheres, and keeps the nearest entry.
std::optional<ShapeHit> rayCapsule(const ShapeGeometry& g, Vec3 origin, Vec3 direction, float maxDistance) {
    Vec3 axis = unitAxis(g.axis);
    Vec3 top = axis * g.halfSegment, bottom = -top;
    float r = g.radius;
    if (distance(origin, closestOnSegment(origin, bottom, top)) < r) return std::nullopt;

    std::optional<ShapeHit> best;
    auto consider = [&](float t, Vec3 normal) {
        if (t <= maxDistance && (!best || t < best->distance)) best = ShapeHit{t, normal};
    };
    // The side of the cylinder between the cap centres.
    Vec3 o = origin - axis * dot(origin, axis);
    // Without the parts along the axis, the side becomes a circle in a plane. `d` is not
    // normalized, so `t` still measures distance along the full ray.
    Vec3 d = direction - axis * dot(direction, axis);
    float a = dot(d, d);
    // Zero when the ray runs parallel to the axis; then it can only enter through a cap.
    if (a > 0) {
        float b = dot(o, d);
        Vec3 skew = cross(o, d);
        float disc = a * r * r - dot(skew, skew);  // = b² - a c, without the cancellation
        if (disc >= 0) {
            float t = (-b - std::sqrt(disc)) / a;
            float along = dot(origin + direction * t, axis);
            // Entries beyond the cap centres are on the endless cylinder but not on the capsule,
            // so they are left to the caps.
            if (t >= 0 && along >= -g.halfSegment && along <= g.halfSegment) consider(t, normalized(o + d * t));
        }
    }
    // Whole spheres are enough: a ray from outside reaches the buried half of one only after
    // crossing the capsule's real surface, and that nearer entry wins.
    for (Vec3 cap : {top, bottom})
        if (auto t = sphereEntry(cap, r, origin, direction)) consider(*t, normalized(origin + direction * *t - cap));
    return best;
}

// The longest side of the hull's box, without its margin.
float longestSide(const ConvexHull& hull) {
    if (hull.vertices.empty()) return 0;
    // Starts from a real vertex, not from zero, so a hull away from the origin is not measured as
    // reaching back to it.
    Vec3 low = hull.vertices.front(), high = low;
    for (Vec3 v : hull.vertices) {
        low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
    }
    const Vec3 size = high - low;
    return std::max({size.x, size.y, size.z});
}

}  // namespace

float hullMargin(const ConvexHull& hull) {
    // A longest side of 0.02 gives 0.002, one of 0.005 is raised to 0.001, and one of 1 is cut to
    // 0.04.
    return std::clamp(kHullMarginShare * longestSide(hull), kMinimumHullMargin, kCollisionMargin);
}

float rollingFriction(const ShapeGeometry& g) {
    float side = 0;
    switch (g.kind) {
        case ShapeKind::Box: return 0;
        case ShapeKind::Sphere: side = 2 * g.radius; break;
        case ShapeKind::Capsule: side = 2 * (g.halfSegment + g.radius); break;
        case ShapeKind::ConvexMesh: side = longestSide(*g.hull); break;
    }
    // A sphere of radius 0.05 has side 0.1 and gets 0.01; from a side of 0.2 up, the cap of 0.02
    // applies.
    return std::min(kRollingFriction, kHullMarginShare * side);
}

Bounds Bounds::merged(const Bounds& o) const {
    return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)},
            {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)}};
}

// Uses the signed scale, so a mirrored object also mirrors its collider's offset.
Vec3 scaledCenter(const ColliderShape& shape, Vec3 scale) { return scaled(shape.center, scale); }

// Scale and centre are checked for every kind, the other fields only for the kind that uses them.
// On failure the geometry is empty and `problem` gives the reason.
GeometryResult makeGeometry(const ColliderShape& shape, Vec3 scale) {
    auto fail = [](std::string problem) { return GeometryResult{std::nullopt, std::move(problem)}; };
    if (!finite(scale)) return fail("the object's scale is not finite");
    if (!finite(shape.center)) return fail("center is not finite");
    // Boxes, spheres and capsules look the same mirrored, so only the size of the scale matters to
    // them. Hull points below take the signed scale, because a mesh need not be symmetric.
    Vec3 s = absolute(scale);
    ShapeGeometry g;
    g.kind = shape.kind;
    switch (shape.kind) {
        case ShapeKind::Box: {
            if (!finite(shape.size)) return fail("size is not finite");
            g.halfExtents = scaled(absolute(shape.size), s) * 0.5f;
            // Never more than the smallest half extent, or the inner box in `sphereTouchesShape`
            // would have its clamp limits reversed.
            g.margin = std::min({kCollisionMargin, g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
            break;
        }
        case ShapeKind::Sphere:
            if (!std::isfinite(shape.radius) || shape.radius < 0) return fail("radius must be 0 or more");
            // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 at
            // scale (1, 2, 3) becomes 1.5.
            g.radius = shape.radius * std::max({s.x, s.y, s.z});
            break;
        case ShapeKind::Capsule: {
            if (!std::isfinite(shape.radius) || shape.radius < 0) return fail("radius must be 0 or more");
            if (!std::isfinite(shape.height) || shape.height < 0) return fail("height must be 0 or more");
            if (shape.direction < 0 || shape.direction > 2)
                return fail("direction must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(shape.direction));
            g.axis = shape.direction;
            float across = 0;
            for (int a = 0; a < 3; ++a)
                if (a != g.axis) across = std::max(across, component(s, a));
            g.radius = shape.radius * across;
            // The height includes both caps: height 2 and radius 0.5 at scale 1 leave a half
            // segment of 0.5. A height below twice the radius gives 0, which makes a sphere.
            g.halfSegment = std::max(0.0f, shape.height * component(s, g.axis) * 0.5f - g.radius);
            break;
        }
        case ShapeKind::ConvexMesh: {
            if (!shape.mesh) return fail("mesh is empty");
            if (shape.mesh->vertices.empty()) return fail("mesh '" + shape.mesh->name + "' has no vertices");
            std::vector<Vec3> points;
            points.reserve(shape.mesh->vertices.size());
            for (Vec3 v : shape.mesh->vertices) {
                if (!finite(v)) return fail("mesh '" + shape.mesh->name + "' has a vertex that is not finite");
                points.push_back(scaled(v, scale));
            }
            g.hull = std::make_shared<const ConvexHull>(ConvexHull::of(points));
            // Taken from the scaled hull, so the margin follows its size in the world.
            g.margin = hullMargin(*g.hull);
            break;
        }
    }
    return {g, {}};
}

std::optional<ShapeHit> raycastShape(const ShapeGeometry& g, Vec3 origin, Vec3 direction, float maxDistance) {
    switch (g.kind) {
        case ShapeKind::Box: return rayBox(g.halfExtents, origin, direction, maxDistance);
        case ShapeKind::Sphere: return raySphere(g.radius, origin, direction, maxDistance);
        case ShapeKind::Capsule: return rayCapsule(g, origin, direction, maxDistance);
        case ShapeKind::ConvexMesh:
            if (auto hit = g.hull->raycast(origin, direction, maxDistance)) return ShapeHit{hit->first, hit->second};
            return std::nullopt;
    }
    return std::nullopt;
}

bool sphereTouchesShape(const ShapeGeometry& g, Vec3 centre, float radius) {
    switch (g.kind) {
        case ShapeKind::Box: {
            // Shrinking the box and adding the margin back to the reach rounds edges and corners
            // but leaves the faces in place. With half extents 0.5, margin 0.04 and radius 0.1, a
            // centre at 0.55 on each axis is 0.156 from the inner box, beyond the reach of 0.14,
            // though a sharp corner would be touched.
            Vec3 inner = g.halfExtents - Vec3::one() * g.margin;
            Vec3 nearest{std::clamp(centre.x, -inner.x, inner.x), std::clamp(centre.y, -inner.y, inner.y),
                         std::clamp(centre.z, -inner.z, inner.z)};
            float reach = radius + g.margin;
            Vec3 gap = centre - nearest;
            return dot(gap, gap) <= reach * reach;
        }
        case ShapeKind::Sphere: {
            float reach = radius + g.radius;
            return dot(centre, centre) <= reach * reach;
        }
        case ShapeKind::Capsule: {
            Vec3 top = unitAxis(g.axis) * g.halfSegment;
            return distance(centre, closestOnSegment(centre, -top, top)) <= radius + g.radius;
        }
        case ShapeKind::ConvexMesh: return g.hull->distanceTo(centre) <= radius + g.margin;
    }
    return false;
}

Bounds shapeBounds(const ShapeGeometry& g, const Placement& at) {
    auto around = [&](Vec3 extent) { return Bounds{at.position - extent, at.position + extent}; };
    switch (g.kind) {
        case ShapeKind::Box: {
            Vec3 extent;
            // Each turned box axis adds its absolute share to each world axis: a box with half
            // extents of 1 turned 45° about y reaches 0.707 + 0.707 = 1.414 along x. The margin is
            // already inside the half extents.
            for (int a = 0; a < 3; ++a) extent += absolute(at.rotation * unitAxis(a)) * component(g.halfExtents, a);
            return around(extent);
        }
        case ShapeKind::Sphere: return around(Vec3::one() * g.radius);
        case ShapeKind::Capsule: {
            Vec3 half = absolute(at.rotation * unitAxis(g.axis)) * g.halfSegment;
            return around(half + Vec3::one() * g.radius);
        }
        case ShapeKind::ConvexMesh: {
            // Reads the first vertex unchecked, so the hull must not be empty.
            Vec3 first = at.toWorld(g.hull->vertices.front());
            Bounds b{first, first};
            for (Vec3 v : g.hull->vertices) {
                Vec3 w = at.toWorld(v);
                b = b.merged({w, w});
            }
            Vec3 m = Vec3::one() * g.margin;
            return {b.min - m, b.max + m};
        }
    }
    return around({});
}

float shapeVolume(const ShapeGeometry& g) {
    switch (g.kind) {
        case ShapeKind::Box: return 8 * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
        case ShapeKind::Sphere: return 4.0f / 3.0f * kPi * g.radius * g.radius * g.radius;
        case ShapeKind::Capsule:
            // A cylinder plus two half spheres: radius 0.5 and half segment 0.5 give about 1.31.
            return kPi * g.radius * g.radius * (2 * g.halfSegment + 4.0f / 3.0f * g.radius);
        case ShapeKind::ConvexMesh: {
            // Takes the bounding box, margin included, in place of the hull's true volume. A cube
            // of side 1 counts as 1.08³, about 1.26, and a flat hull still gets some weight.
            Bounds b = shapeBounds(g, {});
            Vec3 e = b.max - b.min;
            return e.x * e.y * e.z;
        }
    }
    return 0;
}
