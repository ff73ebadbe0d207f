// The engine's ray cast against a brute-force answer computed independently, in double
// precision, over every collider: rotated and scaled boxes, spheres, capsules along every axis,
// random convex hulls and flat triangles, static and on bodies, on their own objects and on
// children; a dozen seeded scenes, with rays among the shapes and rays of up to 1 000 units
// from hundreds of units away.

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <random>

#include "support/BruteForce.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

/// A rotation as three orthonormal axes, in double.
struct Frame {
    D3 origin;
    std::array<D3, 3> axes;
    // Axes from the normalised quaternion in double, so they are orthonormal to 1e-16.
    static Frame of(Vec3 position, Quat q) {
        double w = q.w, x = q.x, y = q.y, z = q.z;
        double n = std::sqrt(w * w + x * x + y * y + z * z);
        w /= n, x /= n, y /= n, z /= n;
        Frame f;
        f.origin = D3(position);
        f.axes = {D3{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                  D3{2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                  D3{2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}};
        return f;
    }
    D3 local(D3 world) const {
        D3 d = world - origin;
        return {dotD(d, axes[0]), dotD(d, axes[1]), dotD(d, axes[2])};
    }
    D3 localDir(D3 dir) const { return {dotD(dir, axes[0]), dotD(dir, axes[1]), dotD(dir, axes[2])}; }
};

constexpr double kNone = std::numeric_limits<double>::infinity();

/// First non-negative root of |o + t d - c|² = r², for an origin outside.
double sphereRoot(D3 o, D3 d, D3 c, double r) {
    D3 m = o - c;
    double b = dotD(m, d), cc = dotD(m, m) - r * r;
    double disc = b * b - cc;
    if (disc < 0) return kNone;
    double t = -b - std::sqrt(disc);
    return t >= 0 ? t : kNone;
}

double boxTruth(D3 o, D3 d, D3 h) {
    if (std::fabs(o.x) < h.x && std::fabs(o.y) < h.y && std::fabs(o.z) < h.z) return kNone;
    double best = kNone;
    for (int axis = 0; axis < 3; ++axis)
        for (double side : {-1.0, 1.0}) {
            if (d[axis] == 0) continue;
            double t = (side * h[axis] - o[axis]) / d[axis];
            if (t < 0 || t >= best) continue;
            D3 p = o + d * t;
            bool inside = true;
            for (int k = 0; k < 3; ++k)
                if (k != axis && std::fabs(p[k]) > h[k] + 1e-9) inside = false;
            if (inside) best = t;
        }
    return best;
}

double capsuleTruth(D3 o, D3 d, int axis, double half, double r) {
    D3 a{axis == 0 ? 1.0 : 0, axis == 1 ? 1.0 : 0, axis == 2 ? 1.0 : 0};
    auto segmentDistance = [&](D3 p) {
        double s = std::clamp(dotD(p, a), -half, half);
        return lengthD(p - a * s);
    };
    if (segmentDistance(o) < r) return kNone;
    double best = std::min(sphereRoot(o, d, a * half, r), sphereRoot(o, d, a * -half, r));
    // Side: |(o + t d) - a((o + t d).a)| = r
    D3 op = o - a * dotD(o, a), dp = d - a * dotD(d, a);
    double qa = dotD(dp, dp), qb = 2 * dotD(op, dp), qc = dotD(op, op) - r * r;
    double disc = qb * qb - 4 * qa * qc;
    if (qa > 1e-15 && disc >= 0) {
        double t = (-qb - std::sqrt(disc)) / (2 * qa);
        if (t >= 0 && std::fabs(dotD(o + d * t, a)) <= half) best = std::min(best, t);
    }
    return best;
}

/// A convex hull as the supporting planes through every triple of its points, or, for a flat
/// point set, as its plane and triangles.
struct BruteHull {
    std::vector<D3> points;
    std::vector<std::pair<D3, double>> planes;  // n.x <= offset inside
    bool flat = false;
    D3 normal;

    explicit BruteHull(const std::vector<D3>& pts) : points(pts) {
        double scale = 0;
        for (D3 p : pts) scale = std::max(scale, lengthD(p - pts[0]));
        double eps = 1e-9 * std::max(1.0, scale);
        for (size_t i = 0; i < pts.size(); ++i)
            for (size_t j = i + 1; j < pts.size(); ++j)
                for (size_t k = j + 1; k < pts.size(); ++k) {
                    D3 n = crossD(pts[j] - pts[i], pts[k] - pts[i]);
                    double len = lengthD(n);
                    if (len < 1e-12) continue;
                    n = n * (1 / len);
                    double off = dotD(n, pts[i]);
                    bool below = true, above = true;
                    for (D3 p : pts) {
                        double h = dotD(n, p) - off;
                        below = below && h <= eps;
                        above = above && h >= -eps;
                    }
                    if (below && above) {
                        flat = true;
                        normal = n;
                    } else if (below) {
                        planes.push_back({n, off});
                    } else if (above) {
                        planes.push_back({n * -1, -off});
                    }
                }
    }

    bool inTriangleFan(D3 p) const {
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = i + 1; j < points.size(); ++j)
                for (size_t k = j + 1; k < points.size(); ++k) {
                    D3 a = points[i], b = points[j], c = points[k];
                    D3 n = crossD(b - a, c - a);
                    double area = dotD(n, n);
                    if (area < 1e-18) continue;
                    double u = dotD(crossD(c - b, p - b), n) / area;
                    double v = dotD(crossD(a - c, p - c), n) / area;
                    double w = 1 - u - v;
                    if (u >= -1e-9 && v >= -1e-9 && w >= -1e-9) return true;
                }
        return false;
    }

    /// A lower bound of the distance from `p` to the hull (exact on a face's interior).
    double outside(D3 p) const {
        if (flat) {
            double height = dotD(normal, p - points[0]);
            return inTriangleFan(p - normal * height) ? std::fabs(height) : kNone;
        }
        double worst = 0;
        for (const auto& [n, off] : planes) worst = std::max(worst, dotD(n, p) - off);
        return worst;
    }

    double ray(D3 o, D3 d) const {
        if (flat) {
            double along = dotD(normal, d);
            if (std::fabs(along) < 1e-12) return kNone;
            double t = dotD(normal, points[0] - o) / along;
            return t >= 0 && inTriangleFan(o + d * t) ? t : kNone;
        }
        bool inside = std::all_of(planes.begin(), planes.end(), [&](const auto& pl) { return dotD(pl.first, o) < pl.second; });
        if (inside) return kNone;
        double best = kNone;
        for (const auto& [n, off] : planes) {
            double along = dotD(n, d);
            if (along >= 0) continue;
            double t = (off - dotD(n, o)) / along;
            if (t < 0 || t >= best) continue;
            D3 p = o + d * t;
            if (std::all_of(planes.begin(), planes.end(), [&](const auto& pl) { return dotD(pl.first, p) <= pl.second + 1e-7; })) best = t;
        }
        return best;
    }
};

/// One collider as the brute force sees it.
struct Truth {
    Collider* collider;
    std::function<double(D3, D3)> ray;  // world origin, world unit direction
    std::function<double(D3)> outside;  // how far a world point lies outside the shape, 0 on or in it
};

Truth truthOf(Collider& c) {
    const SceneObject& o = c.object();
    Vec3 scale = o.worldScale();
    Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    ColliderShape shape = c.shape();
    Frame frame = Frame::of(o.position() + o.rotation() * scaled(shape.center, scale), o.rotation());
    auto local = [frame](auto&& f) { return [frame, f](D3 origin, D3 dir) { return f(frame.local(origin), frame.localDir(dir)); }; };
    auto at = [frame](auto&& f) { return [frame, f](D3 p) { return std::max(0.0, f(frame.local(p))); }; };
    switch (shape.kind) {
        case ShapeKind::Box: {
            D3 h{std::fabs(shape.size.x) * s.x / 2, std::fabs(shape.size.y) * s.y / 2, std::fabs(shape.size.z) * s.z / 2};
            return {&c, local([h](D3 lo, D3 ld) { return boxTruth(lo, ld, h); }), at([h](D3 p) {
                        D3 out{std::max(0.0, std::fabs(p.x) - h.x), std::max(0.0, std::fabs(p.y) - h.y), std::max(0.0, std::fabs(p.z) - h.z)};
                        return lengthD(out);
                    })};
        }
        case ShapeKind::Sphere: {
            double r = shape.radius * std::max({s.x, s.y, s.z});
            return {&c, local([r](D3 lo, D3 ld) { return dotD(lo, lo) < r * r ? kNone : sphereRoot(lo, ld, {}, r); }),
                    at([r](D3 p) { return lengthD(p) - r; })};
        }
        case ShapeKind::Capsule: {
            int axis = shape.direction;
            std::array<double, 3> sc{s.x, s.y, s.z};
            double across = 0;
            for (int a = 0; a < 3; ++a)
                if (a != axis) across = std::max(across, sc[a]);
            double r = shape.radius * across;
            double half = std::max(0.0, shape.height * sc[axis] / 2 - r);
            return {&c, local([axis, half, r](D3 lo, D3 ld) { return capsuleTruth(lo, ld, axis, half, r); }), at([axis, half, r](D3 p) {
                        D3 a{axis == 0 ? 1.0 : 0, axis == 1 ? 1.0 : 0, axis == 2 ? 1.0 : 0};
                        return lengthD(p - a * std::clamp(dotD(p, a), -half, half)) - r;
                    })};
        }
        case ShapeKind::ConvexMesh: {
            std::vector<D3> points;
            for (Vec3 v : shape.mesh->vertices) points.push_back(D3(scaled(v, scale)));
            auto hull = std::make_shared<BruteHull>(points);
            return {&c, local([hull](D3 lo, D3 ld) { return hull->ray(lo, ld); }), at([hull](D3 p) { return hull->outside(p); })};
        }
    }
    return {&c, {}, {}};
}

class RayAccuracyTest : public PhysicsFixture, public RandomGeometry, public testing::WithParamInterface<std::uint32_t> {
protected:
    RayAccuracyTest() : RandomGeometry(GetParam()) {}

    std::shared_ptr<Mesh> cloud(int count) {
        auto mesh = std::make_shared<Mesh>();
        for (int i = 0; i < count; ++i) mesh->vertices.push_back(point(1.2f));
        return mesh;
    }
    std::shared_ptr<Mesh> triangle() {
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{0, 0, 0}, point(1.5f), point(1.5f)};
        return mesh;
    }

    /// Adds one random collider to `o` (kind chosen by `kind`).
    void addShape(SceneObject& o, int kind) {
        switch (kind % 5) {
            case 0: {
                auto& box = o.add<BoxCollider>();
                box.setSize({uniform(0.2f, 3), uniform(0.2f, 3), uniform(0.2f, 3)});
                box.setCenter(point(0.5f));
                break;
            }
            case 1: {
                auto& sphere = o.add<SphereCollider>();
                sphere.setRadius(uniform(0.2f, 1.5f));
                sphere.setCenter(point(0.5f));
                break;
            }
            case 2: {
                auto& capsule = o.add<CapsuleCollider>();
                capsule.setRadius(uniform(0.2f, 0.8f));
                capsule.setHeight(uniform(0.2f, 4));
                capsule.setDirection(static_cast<int>(random() % 3));
                capsule.setCenter(point(0.5f));
                break;
            }
            case 3: o.add<MeshCollider>().setMesh(cloud(10)); break;
            case 4: o.add<MeshCollider>().setMesh(triangle()); break;
        }
    }

    /// 240 colliders: static ones, some under turned parents and some scaled; bodies with one
    /// collider, and bodies whose colliders sit on child objects.
    void buildScene() {
        for (int i = 0; i < 240; ++i) {
            SceneObject& o = object("Shape" + std::to_string(i), point(15));
            o.setRotation(turn());
            if (i % 7 == 0) o.setLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2)});
            switch (i % 4) {
                case 0: addShape(o, i); break;
                case 1: {
                    SceneObject& child = object("Part" + std::to_string(i), o.position() + point(1), &o);
                    child.setRotation(turn());
                    addShape(child, i);
                    break;
                }
                case 2:
                    o.add<RigidBody>().setUseGravity(false);
                    addShape(o, i);
                    break;
                case 3: {
                    o.setLocalScale(Vec3::one());
                    o.add<RigidBody>().setKinematic(true);
                    for (int k = 0; k < 2; ++k) {
                        SceneObject& part = object("Part" + std::to_string(i) + "." + std::to_string(k), o.position() + point(1.5f), &o);
                        part.setRotation(turn());
                        addShape(part, i + k);
                    }
                    break;
                }
            }
        }
    }
};

const Truth& truthFor(const Collider* collider, const std::vector<Truth>& truths) {
    return *std::find_if(truths.begin(), truths.end(), [&](const Truth& t) { return t.collider == collider; });
}

/// Whether the ray misses the shape from some origin within `graze` of `o` (the corners, edges
/// and faces of a cube around it): a hit that close to the shape's outline is a graze.
bool grazes(const Truth& truth, D3 o, D3 d, double graze) {
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z) {
                D3 step(x, y, z);
                if (x == 0 && y == 0 && z == 0) continue;
                if (truth.ray(o + step * (graze / lengthD(step)), d) == kNone) return true;
            }
    return false;
}

/// Where the rays of one run start: among the shapes, or hundreds of units away with a long reach.
struct RaySource {
    const char* name;
    float minDistance, maxDistance;  // of the origin from the scene's centre
    float reach;
    int minHits;
};

TEST_P(RayAccuracyTest, RayCastsAgreeWithTheBruteForceAnswerOnEveryRay) {
    buildScene();
    std::vector<Truth> truths;
    for (SceneObject* o : scene().objectsInOrder())
        for (Collider* c : o->all<Collider>()) truths.push_back(truthOf(*c));
    ASSERT_EQ(truths.size(), 300u);

    // Far origins stress the float arithmetic: a slack that grew with the distance once let long
    // rays report hulls they pass by, millimetres ahead of the true first hit.
    for (RaySource source : {RaySource{"near", 0, 18, 40, 2500}, RaySource{"far", 340, 970, 1000, 2000}}) {
        SCOPED_TRACE(source.name);
        int hits = 0, ties = 0;
        for (int i = 0; i < 6000; ++i) {
            Vec3 origin = source.minDistance == 0 ? point(source.maxDistance) : direction() * uniform(source.minDistance, source.maxDistance);
            // Every other ray aims at a collider, so each kind is hit often, edges included.
            Vec3 dir = i % 2 ? direction() : normalized(truths[random() % truths.size()].collider->object().position() + point(1) - origin);
            D3 o(origin), d(dir);
            d = d * (1 / lengthD(d));  // the reference takes its unit direction exactly
            // A float origin this far out is itself only known to this much: two of its ulps.
            double graze = 2.5e-7 * std::max(1.0, lengthD(o));

            double best = kNone;
            const Collider* expected = nullptr;
            for (const Truth& t : truths)
                if (double at = t.ray(o, d); at <= source.reach && at < best) best = at, expected = t.collider;

            auto hit = physics().raycast({origin, dir}, source.reach, kAllLayers);
            auto truthOfHit = [&] { return &truthFor(hit->collider, truths); };
            if (!expected) {
                if (hit) {
                    EXPECT_LE(truthOfHit()->outside(o + d * hit->distance), graze)
                        << "ray " << i << " hit " << hit->collider->object().path() << " at " << hit->distance;
                }
                continue;
            }
            ++hits;
            if (!hit) {
                // Only a graze within the origin's rounding may be missed.
                EXPECT_TRUE(grazes(truthFor(expected, truths), o, d, graze))
                    << "ray " << i << " missed " << expected->object().path() << " at " << best;
                ++ties;
                continue;
            }
            if (hit->collider != expected) {
                // Only a genuine tie, or a graze within the origin's rounding, may pick another collider.
                auto other = truthOfHit();
                EXPECT_TRUE(std::fabs(other->ray(o, d) - best) <= 1e-4 || other->outside(o + d * hit->distance) <= graze)
                    << "ray " << i << " hit " << hit->collider->object().path() << " at " << hit->distance << " not "
                    << expected->object().path() << " at " << best;
                ++ties;
                continue;
            }
            // A float distance of hundreds of units, reached through float transforms, is good to a
            // few millionths of itself.
            EXPECT_NEAR(hit->distance, best, 1e-3 + 4e-6 * best) << "ray " << i << " on " << expected->typeName();
            EXPECT_NEAR(length(hit->normal), 1, 1e-4);
            EXPECT_LE(dot(hit->normal, dir), 1e-4f) << "ray " << i;
        }
        EXPECT_GT(hits, source.minHits);
        EXPECT_LT(ties, 5);
    }
}

// Each seed is another scene and other rays.
INSTANTIATE_TEST_SUITE_P(Seeds, RayAccuracyTest, testing::Values(20261229u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u));

}  // namespace
