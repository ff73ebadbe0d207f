#include "engine/physics/ShapeSweep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Distances between cores run in double: a float GJK stalls a few millimetres short on long
// thin boxes, which is just the size of the gaps a character keeps to the floor.
struct D3 {
    double x = 0, y = 0, z = 0;
    D3() = default;
    D3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    explicit D3(Vec3 v) : x(v.x), y(v.y), z(v.z) {}
    D3 operator+(D3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator-(D3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator-() const { return {-x, -y, -z}; }
    D3 operator*(double s) const { return {x * s, y * s, z * s}; }
    Vec3 toVec3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
};
double dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double component(D3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
double sign(double v) { return v < 0 ? -1.0 : 1.0; }

/// A shape less its rounding: the box itself, the sphere's centre, the capsule's segment, the
/// hull's points. The rounding (sphere or capsule radius, hull margin) is added back as a gap.
struct Core {
    const ShapeGeometry& g;

    D3 support(D3 d) const {
        switch (g.kind) {
            case ShapeKind::Box:
                return {sign(d.x) * g.halfExtents.x, sign(d.y) * g.halfExtents.y, sign(d.z) * g.halfExtents.z};
            case ShapeKind::Sphere: return {};
            case ShapeKind::Capsule: {
                D3 end;
                double s = sign(component(d, g.axis)) * g.halfSegment;
                (g.axis == 0 ? end.x : g.axis == 1 ? end.y : end.z) = s;
                return end;
            }
            case ShapeKind::ConvexMesh: {
                D3 best;
                double most = -std::numeric_limits<double>::infinity();
                for (Vec3 v : g.hull->vertices) {
                    D3 p(v);
                    if (double along = dot(p, d); along > most) most = along, best = p;
                }
                return best;
            }
        }
        return {};
    }
    double rounding() const {
        switch (g.kind) {
            case ShapeKind::Box: return 0;
            case ShapeKind::Sphere:
            case ShapeKind::Capsule: return g.radius;
            case ShapeKind::ConvexMesh: return g.margin;
        }
        return 0;
    }
};

struct Segment {
    D3 a, b;
    D3 support(D3 d) const { return dot(a, d) >= dot(b, d) ? a : b; }
};

/// A point of the difference segment − core, with the two points it came from.
struct Vertex {
    D3 w, p, q;
};

struct Simplex {
    std::array<Vertex, 4> v;
    std::array<double, 4> weight{};
    int size = 0;

    D3 point() const {
        D3 sum;
        for (int i = 0; i < size; ++i) sum = sum + v[i].w * weight[i];
        return sum;
    }
    void keep(std::initializer_list<std::pair<int, double>> kept) {
        std::array<Vertex, 4> next;
        int n = 0;
        for (auto [index, w] : kept) {
            next[n] = v[index];
            weight[n] = w;
            ++n;
        }
        v = next;
        size = n;
    }
};

void closestOnSegment(Simplex& s) {
    D3 a = s.v[0].w, ab = s.v[1].w - a;
    double len2 = dot(ab, ab);
    double t = len2 > 0 ? -dot(a, ab) / len2 : 0;
    if (t <= 0)
        s.keep({{0, 1.0}});
    else if (t >= 1)
        s.keep({{1, 1.0}});
    else
        s.keep({{0, 1 - t}, {1, t}});
}

// Closest point of triangle (i, j, k) to the origin, by Voronoi regions.
void closestOnTriangle(Simplex& s, int i, int j, int k) {
    D3 a = s.v[i].w, b = s.v[j].w, c = s.v[k].w;
    D3 ab = b - a, ac = c - a;
    double d1 = -dot(ab, a), d2 = -dot(ac, a);
    if (d1 <= 0 && d2 <= 0) return s.keep({{i, 1.0}});
    double d3 = -dot(ab, b), d4 = -dot(ac, b);
    if (d3 >= 0 && d4 <= d3) return s.keep({{j, 1.0}});
    double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        double t = d1 / (d1 - d3);
        return s.keep({{i, 1 - t}, {j, t}});
    }
    double d5 = -dot(ab, c), d6 = -dot(ac, c);
    if (d6 >= 0 && d5 <= d6) return s.keep({{k, 1.0}});
    double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        double t = d2 / (d2 - d6);
        return s.keep({{i, 1 - t}, {k, t}});
    }
    double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
        double t = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return s.keep({{j, 1 - t}, {k, t}});
    }
    double inv = 1 / (va + vb + vc);
    s.keep({{i, va * inv}, {j, vb * inv}, {k, vc * inv}});
}

// False when the origin lies inside the tetrahedron.
bool closestOnTetrahedron(Simplex& s) {
    constexpr std::array<std::array<int, 4>, 4> kFaces{{{0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 3, 2, 0}}};
    Simplex best;
    double bestDistance = std::numeric_limits<double>::infinity();
    bool outside = false;
    for (const auto& f : kFaces) {
        D3 a = s.v[f[0]].w;
        D3 n = cross(s.v[f[1]].w - a, s.v[f[2]].w - a);
        double opposite = dot(n, s.v[f[3]].w - a), origin = -dot(n, a);
        // A flat tetrahedron has no inside: every face is a candidate.
        bool flat = std::fabs(opposite) <= 1e-14 * std::max(1.0, dot(n, n));
        if (!flat && (origin * opposite > 0 || origin == 0)) continue;
        outside = true;
        Simplex candidate = s;
        closestOnTriangle(candidate, f[0], f[1], f[2]);
        D3 p = candidate.point();
        if (double d = dot(p, p); d < bestDistance) bestDistance = d, best = candidate;
    }
    if (!outside) return false;
    s = best;
    return true;
}

// Below this share of the motion into the surface, a move counts as along it.
constexpr double kParallel = 1e-5;

struct Closest {
    double distance;
    D3 onSegment, onCore;
};

// GJK distance between the segment and the core; nullopt when they touch or cross.
std::optional<Closest> closest(const Segment& segment, const Core& core) {
    Simplex s;
    D3 v = (segment.a + segment.b) * 0.5;  // any start converges; this one is near for centred cores
    if (dot(v, v) == 0) v = {1, 0, 0};
    for (int iteration = 0; iteration < 64; ++iteration) {
        Vertex next;
        next.p = segment.support(-v);
        next.q = core.support(v);
        next.w = next.p - next.q;
        double vv = dot(v, v);
        if (s.size > 0) {
            if (vv - dot(v, next.w) <= 1e-12 * vv) break;
            bool repeated = false;
            for (int i = 0; i < s.size; ++i) {
                D3 d = s.v[i].w - next.w;
                repeated = repeated || dot(d, d) <= 1e-24;
            }
            if (repeated) break;
        }
        s.v[s.size] = next;
        s.weight[s.size] = 1;
        ++s.size;
        switch (s.size) {
            case 1: s.weight[0] = 1; break;
            case 2: closestOnSegment(s); break;
            case 3: closestOnTriangle(s, 0, 1, 2); break;
            case 4:
                if (!closestOnTetrahedron(s)) return std::nullopt;
                break;
        }
        v = s.point();
        if (dot(v, v) <= 1e-20) return std::nullopt;
    }
    Closest result{std::sqrt(dot(v, v)), {}, {}};
    for (int i = 0; i < s.size; ++i) {
        result.onSegment = result.onSegment + s.v[i].p * s.weight[i];
        result.onCore = result.onCore + s.v[i].q * s.weight[i];
    }
    return result;
}

struct Local {
    Segment segment;
    double radius;
};

Local toLocal(const Placement& placement, const Capsule& capsule) {
    return {{D3(placement.toLocal(capsule.a)), D3(placement.toLocal(capsule.b))}, capsule.radius};
}

}  // namespace

std::optional<Separation> separation(const ShapeGeometry& shape, const Placement& placement, const Capsule& capsule) {
    Core core{shape};
    Local local = toLocal(placement, capsule);
    auto c = closest(local.segment, core);
    if (!c) return std::nullopt;
    D3 normal = (c->onSegment - c->onCore) * (1 / c->distance);
    Separation out;
    out.gap = static_cast<float>(c->distance - local.radius - core.rounding());
    out.normal = placement.rotation * normal.toVec3();
    out.point = placement.toWorld((c->onCore + normal * core.rounding()).toVec3());
    return out;
}

std::optional<SweepContact> sweepCapsule(const ShapeGeometry& shape, const Placement& placement, const Capsule& capsule,
                                         Vec3 direction, float maxDistance) {
    Core core{shape};
    Local local = toLocal(placement, capsule);
    D3 dir(placement.rotation.inverse() * direction);
    dir = dir * (1 / std::sqrt(dot(dir, dir)));
    double reach = local.radius + core.rounding();
    // Conservative advancement (van den Bergen): the plane through the nearest points separates
    // the two until the capsule has crossed the gap along the plane's normal, so moving that far
    // can never pass through; it converges in a few steps even when grazing a surface.
    double travelled = 0;
    D3 normal;
    D3 onCore;
    for (int iteration = 0; iteration < 64; ++iteration) {
        D3 offset = dir * travelled;
        auto c = closest({local.segment.a + offset, local.segment.b + offset}, core);
        if (!c) {
            if (iteration == 0) return std::nullopt;
            break;
        }
        normal = (c->onSegment - c->onCore) * (1 / c->distance);
        onCore = c->onCore;
        double gap = c->distance - reach;
        // Moving out, or along the surface: the separating plane is never crossed. Rounding tilts
        // the normal of a flat contact by a hair either way; that is along too.
        double closing = -dot(dir, normal);
        if (closing <= kParallel) return std::nullopt;
        if (gap <= kSweepTolerance) break;
        travelled += gap / closing;
        if (travelled > maxDistance) return std::nullopt;
    }
    SweepContact out;
    out.distance = static_cast<float>(travelled);
    out.normal = placement.rotation * normal.toVec3();
    out.point = placement.toWorld((onCore + normal * core.rounding()).toVec3());
    return out;
}
