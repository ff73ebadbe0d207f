/*
 * Builds each built-in mesh by name and examines its raw vertices, normals and triangle indices.
 * The first test holds for every shape: valid indices, unit normals and the expected bounds. The
 * later ones look at what bounds cannot show, such as which way normals face, the hole in a ring
 * and where an egg is widest.
 */
#include "engine/core/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct Shape {
    const char* name;
    Vec3 low, high;  // expected bounds
};

TEST(MeshTest, BuiltInMeshesAreWellFormedAndSizedLikeTheirColliders) {
    // Both "cube" and "box" are accepted, with the same bounds, and each mesh carries the name it
    // was asked for.
    const Shape shapes[] = {
        {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},   {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},     {"plane", {-5, 0, -5}, {5, 0, 5}},
        {"roundedbox", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, {"ring", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
        {"disc", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},           {"torus", {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}},
        {"cone", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},         {"egg", {-0.5f, -0.7f, -0.5f}, {0.5f, 0.7f, 0.5f}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        std::optional<Mesh> mesh = Mesh::builtIn(s.name);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->name, s.name);
        ASSERT_FALSE(mesh->triangles.empty());
        EXPECT_EQ(mesh->triangles.size() % 3, 0u);
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned one. As there is at least one triangle, passing this also proves that
        // vertices[0] exists for the bounds below.
        for (int i : mesh->triangles) {
            ASSERT_GE(i, 0);
            ASSERT_LT(static_cast<std::size_t>(i), mesh->vertices.size());
        }
        // A mesh may come without normals; if it has them, there is one for each vertex.
        EXPECT_TRUE(mesh->normals.empty() || mesh->normals.size() == mesh->vertices.size());
        for (Vec3 n : mesh->normals) EXPECT_NEAR(length(n), 1, 1e-4f);
        Vec3 low = mesh->vertices[0], high = mesh->vertices[0];
        for (Vec3 v : mesh->vertices) {
            low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
            high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
        }
        for (auto [seen, expected] : {std::pair{low, s.low}, std::pair{high, s.high}}) {
            EXPECT_NEAR(seen.x, expected.x, 1e-4f);
            EXPECT_NEAR(seen.y, expected.y, 1e-4f);
            EXPECT_NEAR(seen.z, expected.z, 1e-4f);
        }
    }
    EXPECT_FALSE(Mesh::builtIn("dodecahedron"));
}

// Smooth normals point away from the centre line on round shapes: a flipped sign would light
// their dark side.
TEST(MeshTest, RoundShapesHaveOutwardNormals) {
    for (const char* name : {"sphere", "capsule", "cylinder", "roundedbox", "egg", "cone"}) {
        Mesh mesh = *Mesh::builtIn(name);
        // These two are compared with the direction from their centre, the others with the
        // direction from the vertical axis.
        const bool fromCentre = std::string(name) == "sphere" || std::string(name) == "roundedbox";
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            Vec3 v = mesh.vertices[i];
            Vec3 out = fromCentre ? v : Vec3{v.x, 0, v.z};
            // A vertex on the axis or at the centre, such as the tip of a cone, has no outward
            // direction to compare with.
            if (length(out) < 1e-3f) continue;
            // A normal pointing straight up or down gives 0 against a horizontal direction, so
            // zero passes and only inward ones fail.
            EXPECT_GE(dot(mesh.normals[i], out), -1e-4f) << name << " vertex " << i;
        }
    }
}

// Floor marks (sight rings, shadows) face up, and a ring leaves its middle open.
TEST(MeshTest, FlatShapesFaceUpAndTheRingIsOpenInTheMiddle) {
    for (const char* name : {"ring", "disc"}) {
        Mesh mesh = *Mesh::builtIn(name);
        for (Vec3 n : mesh.normals) EXPECT_NEAR(n.y, 1, 1e-6f) << name;
    }
    // The argument is a fraction of the outer radius: 0.9 puts the inner edge at 0.45. Every
    // vertex must lie on one of the two edges, so none can fall inside the hole.
    for (float inner : {0.5f, 0.9f}) {
        Mesh ring = Mesh::ring(inner);
        for (Vec3 v : ring.vertices) {
            float r = length(v);
            EXPECT_TRUE(std::abs(r - 0.5f) < 1e-4f || std::abs(r - 0.5f * inner) < 1e-4f) << r;
        }
    }
}

// An egg stands on its broad end: its widest ring lies below the middle.
TEST(MeshTest, TheEggIsWidestBelowItsMiddle) {
    Mesh egg = Mesh::egg();
    Vec3 widest{};
    for (Vec3 v : egg.vertices)
        if (std::hypot(v.x, v.z) > std::hypot(widest.x, widest.z)) widest = v;
    // The egg reaches from -0.7 to 0.7, so the margin rules out a widest ring at the middle that
    // is only off by rounding.
    EXPECT_LT(widest.y, -0.05f);
}

}  // namespace
