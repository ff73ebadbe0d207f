/*
 * Pins the conventions of the vector and quaternion code: axis directions, the order of Euler
 * turns, the order of composition and the results for degenerate input. Rotations are mostly
 * judged by what they do to a vector, because different angles can describe the same turn.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "support/MathExpect.h"

namespace {

TEST(MathTest, EulerAnglesTurnAboutZThenXThenY) {
    expectNear(Quat::euler({0, 90, 0}) * Vec3::forward(), Vec3::right(), "yaw 90 turns forward to the right");
    expectNear(Quat::euler({90, 0, 0}) * Vec3::forward(), {0, -1, 0}, "pitch 90 turns forward down");
    expectNear(Quat::euler({0, 0, 90}) * Vec3::right(), Vec3::up(), "roll 90 turns right to up");
    // z, then x, then y: pitch acts before yaw.
    expectNear(Quat::euler({90, 90, 0}) * Vec3::forward(), {0, -1, 0}, "pitch then yaw");
    // Roll takes right to up, and yaw leaves up alone. In the other order yaw would take right to
    // (0, 0, -1), which roll does not move.
    expectNear(Quat::euler({0, 90, 90}) * Vec3::right(), Vec3::up(), "roll then yaw");
}

TEST(MathTest, EulerAnglesReadBackAsTheSameRotation) {
    // With a pitch of 90 or 270, yaw and roll turn about the same line and cannot be told apart.
    // The angles may therefore come back different, and only the rotation is compared.
    const Vec3 cases[] = {{0, 0, 0},     {30, 45, 60}, {-20, 200, 10}, {89, 10, 20},
                          {90, 30, 0},   {270, 0, 45}, {0, 359, 0},    {45, 0, 180}};
    for (Vec3 e : cases) {
        const std::string what = std::to_string(e.x) + "," + std::to_string(e.y) + "," + std::to_string(e.z);
        const Quat q = Quat::euler(e);
        const Vec3 back = q.eulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f) << what;
            EXPECT_LT(a, 360.0f) << what;
        }
        expectSameRotation(Quat::euler(back), q, what);
    }
    // This is about -1e-6 degrees. Adding 360 in float rounds to exactly 360, which is outside the
    // half-open range.
    EXPECT_LT((Quat{0, -1e-8f, 0, 1}.eulerAngles().y), 360.0f) << "a hair below zero reads as 0, not 360";
    expectNear(Quat::euler({30, 45, 60}).eulerAngles(), {30, 45, 60}, "plain angles read back unchanged");
    expectNear(Quat::euler({-10, -90, 0}).eulerAngles(), {350, 270, 0}, "negative angles read back in 0..360");
}

TEST(MathTest, LookRotationPointsForwardAndKeepsUpWhenItCan) {
    const Vec3 directions[] = {{1, 0, 0}, {0, 0, -3}, {1, 1, 1}, {0, 5, 0}, {0, -1, 0}};
    for (Vec3 d : directions) {
        const std::string what = std::to_string(d.x) + "," + std::to_string(d.y) + "," + std::to_string(d.z);
        const Quat q = Quat::lookRotation(d);
        expectNear(q * Vec3::forward(), normalized(d), what);
        EXPECT_NEAR(length(q * Vec3::up()), 1.0f, 1e-5f) << what;
        // Looking straight up or down makes the up vector horizontal, so its y cannot be positive.
        if (d.x != 0 || d.z != 0) {
            EXPECT_GT((q * Vec3::up()).y, 0.0f) << what;
        }
    }
    EXPECT_EQ(Quat::lookRotation({0, 0, 0}), Quat::identity());
}

TEST(MathTest, RotationsComposeAndInvert) {
    const Quat a = Quat::angleAxis(90, {0, 1, 0});
    const Quat b = Quat::angleAxis(90, {1, 0, 0});
    // Here b turns forward to down and a leaves that alone, giving (0, -1, 0); the other order
    // would give (1, 0, 0).
    expectNear((a * b) * Vec3::forward(), a * (b * Vec3::forward()), "composition applies the right factor first");
    expectSameRotation(a.inverse() * a, Quat::identity(), "inverse");
    expectNear(Quat::angleAxis(180, {0, 0, 7}) * Vec3::right(), {-1, 0, 0}, "the axis length does not matter");
}

TEST(MathTest, NormalizingTheZeroVectorGivesZero) {
    // Dividing by a length of zero would give NaN.
    EXPECT_EQ(normalized(Vec3{}), Vec3{});
    expectNear(normalized({0, 3, 4}), {0, 0.6f, 0.8f}, "unit vector");
    EXPECT_FLOAT_EQ(distance({1, 2, 3}, {1, 5, 7}), 5.0f);
    EXPECT_EQ(cross(Vec3::right(), Vec3::up()), Vec3::forward());
}

}  // namespace
