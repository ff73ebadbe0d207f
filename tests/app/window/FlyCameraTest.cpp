/*
 * Takes one FlyCamera through a flight in sequence: start on a view, move with held directions,
 * turn by a drag, then start again. Each step builds on the position, angles and held keys left by
 * the one before, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include "app/window/FlyCamera.h"

namespace {

void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// It takes over the game camera's view as it is, then flies along its own view and turns by drags.
TEST(FlyCamera, StartsOnTheGivenViewFliesAlongItAndTurnsByDrags) {
    FlyCamera fly;
    // The first angle is the pitch and the second the yaw, in degrees.
    const Quat looking = Quat::euler({30, 90, 0});
    fly.startAt({1, 2, 3}, looking);
    EXPECT_NEAR(fly.yaw(), 90, 1e-3f);
    EXPECT_NEAR(fly.pitch(), 30, 1e-3f);
    expectNear(fly.view().rotation * Vec3::forward(), looking * Vec3::forward(), "the same view as the camera it took over");

    fly.hold(FlyCamera::Direction::Forward, true);
    fly.advance(0.5f);
    expectNear(fly.position(), Vec3{1, 2, 3} + (looking * Vec3::forward()) * (FlyCamera::kSpeed * 0.5f), "along the view");
    // Without this release the next step would mix forward motion into the climb.
    fly.hold(FlyCamera::Direction::Forward, false);
    fly.hold(FlyCamera::Direction::Up, true);
    const Vec3 before = fly.position();
    fly.advance(1);
    expectNear(fly.position(), before + Vec3{0, FlyCamera::kSpeed, 0}, "straight up, whatever the view");

    fly.drag(40, 10000);
    EXPECT_NEAR(fly.yaw(), 90 + 40 * FlyCamera::kTurn, 1e-3f);
    EXPECT_LT(fly.pitch(), 90) << "never straight down, where the yaw would be lost";
    // Up is still held here on purpose: if startAt kept it, the second's advance would lift the
    // camera by kSpeed.
    fly.startAt({0, 0, 0}, Quat::euler({0, 0, 0}));
    fly.advance(1);
    expectNear(fly.position(), {0, 0, 0}, "a new flight holds no key of the last one");
}

}  // namespace
