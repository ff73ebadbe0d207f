// The engine's capsule sweep against a brute force computed independently in double precision:
// the distance from the moving capsule's segment to each shape, minimised along the segment
// (distance to a convex shape is convex along a line), scanned along the path.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "engine/physics/ConvexHull.h"
#include "support/BruteForce.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

/// Signed distance from a world point to one collider's surface (0 or less inside; hulls 0).
using DistanceField = std::function<double(D3)>;

// The returned function holds copies of the pose and sizes taken now, so it is valid only while
// the object stays where it is. Scale goes into the shape's dimensions and not into the change of
// space, which keeps distances in world units.
DistanceField fieldOf(const Collider& c) {
    const SceneObject& o = c.object();
    Vec3 scale = o.worldScale();
    // A mirrored object has negative scale: sizes need its magnitude, while the centre and mesh
    // points below keep the sign.
    Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    ColliderShape shape = c.shape();
    Vec3 origin = o.position() + o.rotation() * scaled(shape.center, scale);
    Quat back = o.rotation().inverse();
    auto local = [origin, back](D3 p) { return D3(back * Vec3(p.x - origin.x, p.y - origin.y, p.z - origin.z)); };
    switch (shape.kind) {
        case ShapeKind::Box: {
            D3 h{std::fabs(shape.size.x) * s.x / 2, std::fabs(shape.size.y) * s.y / 2, std::fabs(shape.size.z) * s.z / 2};
            return [=](D3 world) {
                D3 p = local(world);
                // For half sizes of 1, the point (3, 0, 0) gives q = (2, -1, -1): the outside part
                // is 2 and the inside part 0. The point (0.5, 0, 0) gives q = (-0.5, -1, -1): the
                // outside part is 0 and the result -0.5, the depth below the nearest face.
                D3 q{std::fabs(p.x) - h.x, std::fabs(p.y) - h.y, std::fabs(p.z) - h.z};
                D3 out{std::max(q.x, 0.0), std::max(q.y, 0.0), std::max(q.z, 0.0)};
                return lengthD(out) + std::min(std::max({q.x, q.y, q.z}), 0.0);
            };
        }
        case ShapeKind::Sphere: {
            // A sphere stays a sphere under uneven scale: the largest axis decides its radius.
            double r = shape.radius * std::max({s.x, s.y, s.z});
            return [=](D3 world) { return lengthD(local(world)) - r; };
        }
        case ShapeKind::Capsule: {
            int axis = shape.direction;
            double sc[3] = {s.x, s.y, s.z};
            double across = 0;
            for (int a = 0; a < 3; ++a)
                if (a != axis) across = std::max(across, sc[a]);
            double r = shape.radius * across;
            // The height includes both round ends, so a height of 2 with radius 0.5 leaves a
            // segment reaching 0.5 each way. A height below the diameter clamps to 0, which makes
            // the capsule a sphere.
            double half = std::max(0.0, shape.height * sc[axis] / 2 - r);
            D3 unit{axis == 0 ? 1.0 : 0, axis == 1 ? 1.0 : 0, axis == 2 ? 1.0 : 0};
            return [=](D3 world) {
                D3 p = local(world);
                return lengthD(p - unit * std::clamp(dotD(p, unit), -half, half)) - r;
            };
        }
        case ShapeKind::ConvexMesh: {
            std::vector<Vec3> points;
            for (Vec3 v : shape.mesh->vertices) points.push_back(scaled(v, scale));
            // Shared ownership lets copies of the returned function use one hull instead of each
            // copying it.
            auto hull = std::make_shared<ConvexHull>(ConvexHull::of(points));
            const double margin = hullMargin(*hull);
            return [=](D3 world) {
                D3 p = local(world);
                // Taking off the margin puts the field's zero where the distance to the hull
                // equals that margin, not on the hull itself.
                return static_cast<double>(hull->distanceTo(Vec3(float(p.x), float(p.y), float(p.z)))) - margin;
            };
        }
    }
    return {};
}

/// The gap between a capsule (segment a..b moved by `offset`, radius r) and one field.
double gapTo(const DistanceField& field, D3 a, D3 b, double r) {
    // Ternary search: the distance to a convex shape is convex along the segment.
    double lo = 0, hi = 1;
    auto at = [&](double s) { return field(a + (b - a) * s); };
    // Each round keeps two thirds of the interval, so 40 rounds narrow it to about 1e-7 of the
    // segment.
    for (int i = 0; i < 40; ++i) {
        double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) <= at(m2))
            hi = m2;
        else
            lo = m1;
    }
    // The search only creeps towards an end of the segment, so both ends are measured outright as
    // well.
    return std::min({at(0), at(1), at((lo + hi) / 2)}) - r;
}

class CapsuleSweepTest : public PhysicsFixture, public RandomGeometry {
protected:
    CapsuleSweepTest() : RandomGeometry(20261230) {}

    void addShape(SceneObject& o, int kind) {
        switch (kind % 4) {
            case 0: {
                auto& box = o.add<BoxCollider>();
                box.setSize({uniform(0.1f, 4), uniform(0.1f, 4), uniform(0.1f, 4)});
                box.setCenter(point(0.5f));
                break;
            }
            case 1: o.add<SphereCollider>().setRadius(uniform(0.2f, 1.5f)); break;
            case 2: {
                auto& capsule = o.add<CapsuleCollider>();
                capsule.setRadius(uniform(0.2f, 0.8f));
                capsule.setHeight(uniform(0.2f, 4));
                capsule.setDirection(static_cast<int>(random() % 3));
                break;
            }
            case 3: {
                auto mesh = std::make_shared<Mesh>();
                for (int i = 0; i < 10; ++i) mesh->vertices.push_back(point(1.2f));
                o.add<MeshCollider>().setMesh(mesh);
                break;
            }
        }
    }
};

TEST_F(CapsuleSweepTest, SweepsAgreeWithTheBruteForceAnswer) {
    // Static shapes, scaled and turned ones, children of turned parents and kinematic bodies.
    for (int i = 0; i < 48; ++i) {
        SceneObject& o = object("Shape" + std::to_string(i), point(8));
        o.setRotation(turn());
        if (i % 5 == 0) o.setLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2)});
        // The remainders by 3 and by 4 (in addShape) run through all twelve pairings of placement
        // and shape kind, four times each over 48 objects: static for 0, child of a turned parent
        // for 1, kinematic for 2.
        if (i % 3 == 1) {
            SceneObject& child = object("Part" + std::to_string(i), o.position() + point(1), &o);
            child.setRotation(turn());
            addShape(child, i);
        } else {
            if (i % 3 == 2) o.add<RigidBody>().setKinematic(true);
            addShape(o, i);
        }
    }
    // The fields are taken once, after everything is placed; nothing may move during the sweeps
    // below, or they would describe old poses.
    std::vector<std::pair<Collider*, DistanceField>> fields;
    for (SceneObject* o : scene().objectsInOrder())
        for (Collider* c : o->all<Collider>()) fields.push_back({c, fieldOf(*c)});

    constexpr float kReach = 8;
    int hits = 0, misses = 0;
    for (int sweep = 0; sweep < 250; ++sweep) {
        Capsule capsule;
        Vec3 centre = point(11);
        Vec3 axis = direction() * uniform(0, 1.2f);
        capsule = {centre - axis, centre + axis, uniform(0.1f, 0.6f)};
        D3 a(capsule.a), b(capsule.b);
        double r = capsule.radius;
        // Most sweeps aim at a shape, so each kind is touched often, edges and corners included.
        Vec3 dir = sweep % 4 ? normalized(fields[random() % fields.size()].first->object().position() + point(1) - centre) : direction();
        D3 d(dir);
        // The direction is normalised again in double precision, so that t along it measures
        // distance without the rounding left by floats.
        d = d * (1 / lengthD(d));
        // Only shapes whose bounds the swept capsule's box meets can be touched.
        Vec3 ends[4] = {capsule.a, capsule.b, capsule.a + dir * kReach, capsule.b + dir * kReach};
        Bounds path{ends[0], ends[0]};
        for (Vec3 e : ends) path = path.merged({e, e});
        std::vector<const DistanceField*> near;
        for (const auto& [collider, field] : fields) {
            Bounds box = *collider->worldBounds();
            bool apart = box.min.x > path.max.x + r || box.max.x < path.min.x - r || box.min.y > path.max.y + r ||
                         box.max.y < path.min.y - r || box.min.z > path.max.z + r || box.max.z < path.min.z - r;
            if (!apart) near.push_back(&field);
        }
        auto gap = [&](double t, D3 along) {
            // With no shape near, the gap stays huge: the scan passes, and a reported hit would
            // fail the check for contact.
            double best = 1e9;
            for (const DistanceField* field : near) best = std::min(best, gapTo(*field, a + along * t, b + along * t, r));
            return best;
        };
        // A capsule that starts in a shape, or within 0.01 of one, has no clear first contact, so
        // it counts as neither hit nor miss.
        if (gap(0, {}) < 0.01) continue;

        auto hit = physics().sweepCapsule(capsule, dir, kReach);
        // Nothing touched before the reported distance (a touch within the tolerance counts).
        double end = hit ? hit->distance : kReach;
        // A miss is scanned along the whole reach. A hit is scanned to just short of its distance,
        // since the gap shrinks to zero there.
        for (double t = 0; t < end - 2e-3; t += 0.02)
            ASSERT_GT(gap(t, d), -1e-3) << "sweep " << sweep << " passed into a shape at " << t << ", reported " << end;
        if (!hit) {
            ++misses;
            continue;
        }
        ++hits;
        EXPECT_NEAR(gap(hit->distance, d), 0, 2e-3) << "sweep " << sweep << " stopped short of or inside its contact";
        EXPECT_NEAR(length(hit->normal), 1, 1e-4);
        // The normal must face against the motion, from the surface towards the capsule.
        EXPECT_LT(dot(hit->normal, dir), 0) << "sweep " << sweep;
        auto own = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == hit->collider; });
        ASSERT_NE(own, fields.end());
        // The gap above is the smallest over all near shapes; this one is measured to the reported
        // collider alone, so naming a neighbour of the shape really touched fails.
        EXPECT_NEAR(gapTo(own->second, a + d * hit->distance, b + d * hit->distance, r), 0, 2e-3) << "sweep " << sweep;
    }
    // These floors keep the test from passing on skipped sweeps or on one kind of outcome alone.
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 10);
}

TEST_F(CapsuleSweepTest, SweepsSkipTriggersDynamicBodiesAndTheMoversOwnColliders) {
    Capsule capsule{{0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f};
    volume("Trigger", {0, 1, 2});
    crate("Crate", {0, 1, 4});
    SceneObject& self = object("Self", {});
    wall("Held", {0, 1, 6}, Vec3::one(), &self);
    wall("Layer 5", {0, 1, 8}).setLayer(5);
    wall("Wall", {0, 1, 10});
    // No frame runs in this test, so the sync is called by hand before the queries.
    physics().syncTransforms();

    auto hit = physics().sweepCapsule(capsule, {0, 0, 1}, 20, kAllLayers, &self);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Layer 5");
    // The capsule's front is at z = 0.5 and the box's near face at 7.5, which leaves 7 to travel.
    // The trigger, the dynamic crate and the box held by the ignored object all lie nearer and are
    // passed over.
    EXPECT_NEAR(hit->distance, 7, 1e-3);
    hit = physics().sweepCapsule(capsule, {0, 0, 1}, 20, ~(1 << 5), &self);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Wall");
    // The wall's near face is at 9.5, a travel of 9, so a reach of 8.9 ends just before it.
    EXPECT_FALSE(physics().sweepCapsule(capsule, {0, 0, 1}, 8.9f, ~(1 << 5), &self));
}

TEST_F(CapsuleSweepTest, ACapsuleTouchingASurfaceSlidesAlongItAndStopsWhenPushedIn) {
    floor();
    Capsule resting{{0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f};
    physics().syncTransforms();
    // The capsule's lowest point is 0.5 - 0.5 = 0, right on the floor. Moving along the surface or
    // away from it is no hit; only a direction with a part into the floor stops, and at distance
    // 0.
    EXPECT_FALSE(physics().sweepCapsule(resting, {1, 0, 0}, 5));
    EXPECT_FALSE(physics().sweepCapsule(resting, {0, 1, 0}, 5));
    auto down = physics().sweepCapsule(resting, {1, -1, 0}, 5);
    ASSERT_TRUE(down);
    EXPECT_FLOAT_EQ(down->distance, 0);
    EXPECT_NEAR(down->normal.y, 1, 1e-5);

    // Lowered by 0.1, the capsule reaches y = -0.1. The gap is negative for an overlap, and the
    // normal points up, the way out.
    auto contacts = physics().capsuleContacts({{0, 0.4f, 0}, {0, 1.4f, 0}, 0.5f}, 0.05f);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_NEAR(contacts[0].separation.gap, -0.1f, 1e-5);
    EXPECT_NEAR(contacts[0].separation.normal.y, 1, 1e-5);
}

}  // namespace
