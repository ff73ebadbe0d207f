/*
 * Checks ray casts, distances, sphere contact, bounds and scaled sizes on single shapes, with no
 * scene or physics world around them. Point lists become geometry through a helper, and the
 * answers are compared with values known by hand or with those of a second shape. Ray casts meet
 * the bare hull, while sphere contact and bounds also count its margin, so the two groups expect
 * different distances for the same points.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "engine/core/Mesh.h"
#include "engine/physics/ConvexHull.h"
#include "engine/physics/ShapeQueries.h"

namespace {

// Runs the points through makeGeometry at unit scale, so queries take coordinates in the points'
// own frame. The result is dereferenced unchecked, so the list must give a valid geometry; one
// point is enough.
ShapeGeometry hullOf(std::vector<Vec3> points) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = std::move(points);
    ColliderShape shape;
    shape.kind = ShapeKind::ConvexMesh;
    shape.mesh = mesh;
    return *makeGeometry(shape, Vec3::one()).geometry;
}

TEST(ShapeQueriesTest, AFlatTriangleIsHitFromEitherSideAndMissedBesideIt) {
    ShapeGeometry triangle = hullOf({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    ASSERT_TRUE(triangle.hull->flat);
    struct Case {
        Vec3 origin, direction;
        std::optional<float> distance;
        float normalZ;
    };
    // The triangle fills x + y <= 2 in the plane z = 0. A face hit reports the normal that opposes
    // the ray: travelling towards +z gives -1. The last ray reaches the plane at (1.5, 1.5), where
    // x + y is 3, so it misses.
    for (Case c : {Case{{0.5f, 0.5f, -3}, {0, 0, 1}, 3.0f, -1}, Case{{0.5f, 0.5f, 2}, {0, 0, -1}, 2.0f, 1},
                   Case{{1.5f, 1.5f, -3}, {0, 0, 1}, std::nullopt, 0},      // beyond the long edge
                   Case{{-5, 0.5f, 0}, {1, 0, 0}, 5.0f, 0},                 // in its plane: through the edge
                   Case{{0.5f, 0.5f, 1}, normalized({1, 1, -1}), std::nullopt, 0}}) {
        auto hit = raycastShape(triangle, c.origin, c.direction, 100);
        ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.origin.x << " " << c.origin.z;
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, *c.distance, 1e-5f);
        EXPECT_EQ(hit->normal.z, c.normalZ);
    }
}

// Three points are their own hull without Bullet's hull computer; a fourth point inside the
// triangle sends the same triangle through the computer, and both must answer alike.
TEST(ShapeQueriesTest, AThreePointHullAnswersAsTheComputedHullOfTheSameTriangle) {
    const std::vector<std::vector<Vec3>> triangles = {
        {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}},
        {{0, 0, 0}, {0.021f, -0.004f, 0}, {0.003f, 0.018f, 0}},  // a pane's splinter, in metres
        {{1, 2, 3}, {-2, 0.5f, 1}, {0.3f, -1, -2}},               // turned every way
    };
    for (const auto& corners : triangles) {
        const Vec3 inner = (corners[0] + corners[1] + corners[2]) / 3.0f;
        const ConvexHull own = ConvexHull::of(corners);
        const ConvexHull computed = ConvexHull::of({corners[0], corners[1], inner, corners[2]});
        ASSERT_TRUE(own.flat);
        ASSERT_TRUE(computed.flat);
        EXPECT_EQ(own.vertices.size(), 3u);
        EXPECT_EQ(own.planes.size(), computed.planes.size());
        // Probe distances and tolerances scale with this edge, so the 2 cm splinter is held to
        // about 2e-7 rather than to a slack fit for the metre-sized triangles.
        const float size = length(corners[1] - corners[0]);
        for (int i = 0; i < 64; ++i) {
            // Probes around the triangle, from a fixed spread of directions.
            const Vec3 way = normalized(Vec3{std::sin(i * 1.7f), std::cos(i * 2.3f), std::sin(i * 0.9f + 1)});
            // The factor runs from 0.2 to 0.95 of the edge, and the cast back along -way aims at
            // the centroid.
            const Vec3 probe = inner + way * (size * (0.2f + 0.05f * static_cast<float>(i % 16)));
            SCOPED_TRACE(i);
            EXPECT_NEAR(own.distanceTo(probe), computed.distanceTo(probe), 1e-5f * size);
            const auto a = own.raycast(probe, -way, 10 * size), b = computed.raycast(probe, -way, 10 * size);
            ASSERT_EQ(a.has_value(), b.has_value());
            if (!a) continue;
            EXPECT_NEAR(a->first, b->first, 1e-5f * size);
            EXPECT_NEAR(dot(a->second, b->second), 1.0f, 1e-5f);
        }
    }
}

TEST(ShapeQueriesTest, TheHullOfACubeAnswersLikeTheBox) {
    ShapeGeometry hull = hullOf(Mesh::cube().vertices);
    ShapeGeometry box = *makeGeometry(ColliderShape{}, Vec3::one()).geometry;
    // The last origin lies inside the cube; there the two shapes must agree on whether the ray
    // hits at all.
    for (Vec3 origin : {Vec3{3, 0.2f, -0.1f}, Vec3{-2, 2, 2}, Vec3{0.3f, -4, 0.45f}, Vec3{0.1f, 0.1f, 0.1f}}) {
        Vec3 toward = normalized(Vec3{0.1f, 0.05f, 0} - origin);
        auto a = raycastShape(hull, origin, toward, 100);
        auto b = raycastShape(box, origin, toward, 100);
        ASSERT_EQ(a.has_value(), b.has_value());
        if (!a) continue;
        EXPECT_NEAR(a->distance, b->distance, 1e-5f);
        EXPECT_NEAR(distance(a->normal, b->normal), 0, 1e-5f);
    }
    struct Case {
        Vec3 point;
        float distance;
    };
    // With faces at 0.5, the point (1.5, 1.5, 0) is 1 outside on two axes, so its distance is
    // sqrt(1 + 1). A point inside gives 0, not a negative depth.
    for (Case c : {Case{{0.1f, 0.2f, 0}, 0}, Case{{2, 0, 0}, 1.5f}, Case{{1.5f, 1.5f, 0}, std::sqrt(2.0f)},
                   Case{{1.5f, 1.5f, 1.5f}, std::sqrt(3.0f)}})
        EXPECT_NEAR(hull.hull->distanceTo(c.point), c.distance, 1e-5f);
}

TEST(ShapeQueriesTest, SegmentAndPointHullsAreNotHitByRaysButTouchSpheres) {
    ShapeGeometry segment = hullOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    ShapeGeometry point = hullOf({{1, 1, 1}});
    EXPECT_FALSE(raycastShape(segment, {1, 0, -5}, {0, 0, 1}, 100));
    EXPECT_FALSE(raycastShape(point, {1, 1, -5}, {0, 0, 1}, 100));
    // (1, 2, 0) is 2 above the segment's middle, and (3, 0, 0) is 1 past its end.
    EXPECT_NEAR(segment.hull->distanceTo({1, 2, 0}), 2, 1e-6f);
    EXPECT_NEAR(segment.hull->distanceTo({3, 0, 0}), 1, 1e-6f);
    // Hulls are inflated by the margin for contacts and overlaps.
    EXPECT_TRUE(sphereTouchesShape(point, {1, 1.5f, 1}, 0.5f - point.margin + 1e-4f));
    EXPECT_FALSE(sphereTouchesShape(point, {1, 1.5f, 1}, 0.5f - point.margin - 1e-4f));
}

// A small hull is inflated in proportion to its size, so a splinter collides near its shape;
// contacts, overlaps and bounds all see the margin Bullet is given.
TEST(ShapeQueriesTest, AHullsMarginIsATenthOfItsLongestSideUpToTheFullMargin) {
    struct Case {
        float side;
        float margin;
    };
    // A tenth of 2 is 0.2, which the upper limit cuts; a tenth of 0.1 is 0.01, kept as it is;
    // 0.004 ends at the lower limit. At side 0 the three points coincide, and the hull still gets
    // a margin.
    for (Case c : {Case{2, kCollisionMargin}, Case{0.4f, kCollisionMargin}, Case{0.1f, 0.01f}, Case{0.02f, 0.002f},
                   Case{0.004f, kMinimumHullMargin}, Case{0, kMinimumHullMargin}}) {
        // A flat triangle whose longest side of the box is along z.
        ShapeGeometry g = hullOf({{0, 0, 0}, {c.side / 2, 0, 0}, {0, 0, c.side}});
        EXPECT_NEAR(g.margin, c.margin, 1e-6f) << c.side;
        EXPECT_NEAR(shapeBounds(g, {}).min.y, -c.margin, 1e-6f) << c.side;
        EXPECT_TRUE(sphereTouchesShape(g, {0, 0.01f + c.margin - 1e-4f, 0}, 0.01f)) << c.side;
        EXPECT_FALSE(sphereTouchesShape(g, {0, 0.01f + c.margin + 1e-4f, 0}, 0.01f)) << c.side;
    }
}

TEST(ShapeQueriesTest, ScaleSizesEachShapeAsDocumented) {
    // The negative z counts by its size for extents: the box gets 4 * 0.5 / 2 = 1. A sphere takes
    // the largest factor, 0.5 * 3 = 1.5.
    Vec3 scale{2, 3, -0.5f};
    ColliderShape box;
    box.size = {1, 2, 4};
    EXPECT_EQ(makeGeometry(box, scale).geometry->halfExtents, Vec3(1, 3, 1));
    ColliderShape sphere;
    sphere.kind = ShapeKind::Sphere;
    EXPECT_EQ(makeGeometry(sphere, scale).geometry->radius, 1.5f);
    ColliderShape capsule;
    capsule.kind = ShapeKind::Capsule;
    capsule.direction = 0;
    auto g = *makeGeometry(capsule, scale).geometry;
    EXPECT_EQ(g.radius, 1.5f);                       // the larger of the two scales across
    EXPECT_EQ(g.halfSegment, 0.5f);                  // 2 * 2 / 2 - 1.5
    // 0.5 * 2 / 2 - 1.5 is -1, which is clamped to 0.
    capsule.height = 0.5f;
    EXPECT_EQ(makeGeometry(capsule, scale).geometry->halfSegment, 0);  // shorter than wide: a sphere
    // Unlike the sizes, the centre keeps the sign of the scale.
    box.center = {1, 1, 1};
    EXPECT_EQ(scaledCenter(box, scale), Vec3(2, 3, -0.5f));
}

}  // namespace
