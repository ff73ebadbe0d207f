// Colliders of the same size share one Bullet shape: each must still collide as its own size,
// through resizing, and after a twin is gone.

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class SharedShapeTest : public PhysicsFixture {};

TEST_F(SharedShapeTest, BoxesOfOneSizeRestAsThatSizeThroughResizingAndRemoval) {
    floor();
    SceneObject& a = crate("A", {-3, 1, 0});
    SceneObject& b = crate("B", {0, 1, 0});
    SceneObject& c = crate("C", {3, 1, 0});
    SceneObject& big = crate("Big", {6, 2, 0}, Vec3::one() * 2);
    step(2);
    EXPECT_NEAR(a.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(b.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(big.position().y, 1.0f, 0.02f);

    b.get<BoxCollider>().setSize(Vec3::one() * 2);  // B leaves the shape A and C still use
    c.destroy();
    step(2);
    EXPECT_NEAR(a.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(b.position().y, 1.0f, 0.02f);

    b.get<BoxCollider>().setSize(Vec3::one());  // and takes it again
    a.destroy();
    crate("D", {-3, 1, 0});
    step(2);
    EXPECT_NEAR(b.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(scene().require("D").position().y, 0.5f, 0.02f);
}

}  // namespace
