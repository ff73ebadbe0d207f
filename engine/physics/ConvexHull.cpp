#include "engine/physics/ConvexHull.h"

#include <algorithm>
#include <limits>

#include <LinearMath/btConvexHullComputer.h>

namespace {

Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len2 = dot(ab, ab);
    float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return distance(p, a + ab * t);
}

// Newell's method: robust for any planar loop, and its sign follows the loop's winding.
Vec3 loopNormal(const std::vector<Vec3>& vertices, const std::vector<int>& loop) {
    Vec3 n;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        Vec3 a = vertices[loop[i]];
        Vec3 b = vertices[loop[(i + 1) % loop.size()]];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return normalized(n);
}

Vec3 loopCentre(const std::vector<Vec3>& vertices, const std::vector<int>& loop) {
    Vec3 c;
    for (int i : loop) c += vertices[i];
    return c / static_cast<float>(loop.size());
}

float distanceToPolygon(const ConvexHull& hull, std::size_t face, Vec3 p) {
    const auto& loop = hull.faces[face];
    const Plane& plane = hull.facePlanes[face];
    float height = dot(plane.normal, p) - plane.offset;
    Vec3 projected = p - plane.normal * height;
    bool inside = true;
    for (std::size_t i = 0; i < loop.size() && inside; ++i) {
        Vec3 a = hull.vertices[loop[i]];
        Vec3 b = hull.vertices[loop[(i + 1) % loop.size()]];
        inside = dot(cross(b - a, projected - a), plane.normal) >= 0;
    }
    if (inside) return std::fabs(height);
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < loop.size(); ++i)
        best = std::min(best, distanceToSegment(p, hull.vertices[loop[i]], hull.vertices[loop[(i + 1) % loop.size()]]));
    return best;
}

// Three points that span a triangle are their own hull; Bullet's hull computer costs a hundred
// times as much, which a pane breaking into thousands of triangles would feel.
std::optional<ConvexHull> triangleHull(const std::vector<Vec3>& points) {
    if (points.size() != 3) return std::nullopt;
    const Vec3 a = points[0], b = points[1], c = points[2];
    const Vec3 n = cross(b - a, c - a);
    const float extent = std::max({length(b - a), length(c - a), length(c - b)});
    // Nearly collinear points are left to the computer, which knows a segment when it sees one.
    if (!(length(n) > 1e-6f * extent * extent)) return std::nullopt;
    ConvexHull hull;
    hull.vertices = points;
    hull.faces = {{0, 1, 2}};
    hull.flat = true;
    const Vec3 normal = loopNormal(hull.vertices, hull.faces[0]);
    hull.facePlanes = {{normal, dot(normal, loopCentre(hull.vertices, hull.faces[0]))}};
    const Plane& first = hull.facePlanes[0];
    hull.planes.reserve(5);
    hull.planes.push_back(first);
    hull.planes.push_back({-first.normal, -first.offset});
    for (int i = 0; i < 3; ++i) {
        const Vec3 from = points[i], to = points[(i + 1) % 3];
        const Vec3 out = normalized(cross(to - from, first.normal));
        hull.planes.push_back({out, dot(out, from)});
    }
    return hull;
}

}  // namespace

ConvexHull ConvexHull::of(const std::vector<Vec3>& points) {
    ConvexHull hull;
    if (points.empty()) return hull;
    if (auto triangle = triangleHull(points)) return *std::move(triangle);
    btConvexHullComputer computer;
    computer.compute(&points[0].x, sizeof(Vec3), static_cast<int>(points.size()), 0, 0);
    // The computer works on an integer grid; take the exact input point of each hull vertex.
    for (int i = 0; i < computer.vertices.size(); ++i) {
        int original = computer.original_vertex_index[i];
        hull.vertices.push_back(original >= 0 && static_cast<std::size_t>(original) < points.size() ? points[original]
                                                                                                : fromBullet(computer.vertices[i]));
    }
    if (hull.vertices.empty()) hull.vertices.push_back(points.front());

    for (int f = 0; f < computer.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
        const btConvexHullComputer::Edge* e = first;
        std::vector<int> loop;
        do {
            loop.push_back(e->getTargetVertex());
            e = e->getNextEdgeOfFace();
        } while (e != first);
        if (loop.size() >= 3) hull.faces.push_back(std::move(loop));
    }
    if (hull.faces.empty()) return hull;  // a segment or a point

    Vec3 centre = loopCentre(hull.vertices, [&] {
        std::vector<int> all(hull.vertices.size());
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
        return all;
    }());
    for (auto& loop : hull.faces) {
        Vec3 n = loopNormal(hull.vertices, loop);
        float d = dot(n, loopCentre(hull.vertices, loop));
        hull.facePlanes.push_back({n, d});
    }

    // Flat: every vertex on the first face's plane.
    float extent = 0;
    for (Vec3 v : hull.vertices) extent = std::max(extent, length(v - centre));
    const Plane& first = hull.facePlanes.front();
    hull.flat = std::all_of(hull.vertices.begin(), hull.vertices.end(), [&](Vec3 v) {
        return std::fabs(dot(first.normal, v) - first.offset) <= 1e-5f * std::max(extent, 1.0f);
    });

    if (hull.flat) {
        hull.faces.resize(1);
        hull.facePlanes.resize(1);
        const auto& loop = hull.faces.front();
        hull.planes.push_back(first);
        hull.planes.push_back({-first.normal, -first.offset});
        for (std::size_t i = 0; i < loop.size(); ++i) {
            Vec3 a = hull.vertices[loop[i]];
            Vec3 b = hull.vertices[loop[(i + 1) % loop.size()]];
            Vec3 n = normalized(cross(b - a, first.normal));
            hull.planes.push_back({n, dot(n, a)});
        }
    } else {
        for (std::size_t f = 0; f < hull.faces.size(); ++f) {
            Plane& plane = hull.facePlanes[f];
            if (dot(plane.normal, centre) > plane.offset) {  // wound inwards: turn it round
                std::reverse(hull.faces[f].begin(), hull.faces[f].end());
                plane = {-plane.normal, -plane.offset};
            }
        }
        hull.planes = hull.facePlanes;
    }
    return hull;
}

float ConvexHull::distanceTo(Vec3 p) const {
    if (vertices.empty()) return std::numeric_limits<float>::infinity();
    if (faces.empty()) {
        if (vertices.size() == 1) return distance(p, vertices.front());
        return distanceToSegment(p, vertices[0], vertices[1]);
    }
    if (flat) return distanceToPolygon(*this, 0, p);
    bool inside = std::all_of(planes.begin(), planes.end(), [&](const Plane& pl) { return dot(pl.normal, p) <= pl.offset; });
    if (inside) return 0;
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t f = 0; f < faces.size(); ++f)
        if (dot(facePlanes[f].normal, p) > facePlanes[f].offset) best = std::min(best, distanceToPolygon(*this, f, p));
    return best;
}

// In double: a ray from hundreds of units away crosses the planes at heights of hundreds of
// units, whose float rounding alone (tens of micrometres), divided by a grazing ray's small
// slope, moves its crossings by millimetres and lets it hit a hull it passes by.
std::optional<std::pair<float, Vec3>> ConvexHull::raycast(Vec3 origin, Vec3 direction, float maxDistance) const {
    if (planes.empty()) return std::nullopt;  // segments and points have no area to hit
    double enter = -std::numeric_limits<double>::infinity();
    double exit = std::numeric_limits<double>::infinity();
    Vec3 normal;
    for (const Plane& plane : planes) {
        const double along = double(plane.normal.x) * direction.x + double(plane.normal.y) * direction.y +
                             double(plane.normal.z) * direction.z;
        const double height = double(plane.normal.x) * origin.x + double(plane.normal.y) * origin.y +
                              double(plane.normal.z) * origin.z - plane.offset;
        if (along == 0) {
            if (height > 0) return std::nullopt;
            continue;
        }
        const double t = -height / along;
        if (along < 0) {
            if (t > enter) {
                enter = t;
                normal = plane.normal;
            }
        } else {
            exit = std::min(exit, t);
        }
    }
    // A flat hull's two faces are one plane turned round: its entry and exit are the same t.
    if (enter > exit || enter < 0 || enter > maxDistance) return std::nullopt;
    return std::pair{static_cast<float>(enter), normal};
}
