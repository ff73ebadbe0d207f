/*
 * Drives the zero-gravity state of a character with hand-written input and checks the velocity, up
 * and forward it gives the motor. A step updates the velocity first, then turns the target up by
 * pitch and roll, and lets the body's up and forward follow. Most checks call UpdateState directly
 * with a chosen dt while engine time stands still; a few run whole engine frames to include the
 * controller and the motor. The vector helpers the state builds on are tested by themselves first.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/StepFailure.h"
#include "engine/motion/CharacterInput.h"
#include "engine/motion/CharacterMotor.h"
#include "engine/motion/MovementController.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/character/ZeroGravity.h"
#include "game/common/VectorSteps.h"
#include "support/EngineFixture.h"
#include "support/MathExpect.h"

using testing::HasSubstr;

namespace {

/// Shows the state's target up to the tests.
struct OpenZeroGravity : ZeroGravity {
    using ZeroGravity::targetUp;
};

/// A floating character in empty space whose input the test writes; the reference is a camera
/// object with no turn. Time stands still after the start unless a test runs the engine, so the
/// state's steps can be called directly with any dt.
class ZeroGravityTest : public EngineFixture {
protected:
    // Tests with several cases call this again for each one, so it builds a new scene and
    // reassigns every pointer.
    void SetUp() override {
        emptyScene();
        reference = &scene().createObject("Camera");
        player = &scene().createObject("Player");
        player->add<CapsuleCollider>();
        body = &player->add<CharacterMotor>();
        controller = &player->add<MovementController>();
        controller->reference = reference;
        source = &player->add<CharacterInput>();
        // With this off, the source keeps the actions that the test writes into it.
        source->player = false;
        state = &player->add<OpenZeroGravity>();
        engine.time().setScale(0);
        frames(1);  // the controller starts and enters the state
    }
    InputActions& in() { return source->actions; }
    void steps(int n, float dt) {
        for (int i = 0; i < n; ++i) state->UpdateState(dt);
    }

    SceneObject* reference = nullptr;
    SceneObject* player = nullptr;
    CharacterMotor* body = nullptr;
    MovementController* controller = nullptr;
    CharacterInput* source = nullptr;
    OpenZeroGravity* state = nullptr;
};

TEST(VectorStepsTest, MoveTowardsSnapsOnlyWithinANonNegativeStepAndNeverPassesTheTarget) {
    struct Case {
        Vec3 from, to;
        float step;
        Vec3 expected;
    };
    // A step of 4 snaps onto a target 3 away. A negative step backs off and never snaps, even when
    // longer than the distance: -4 with the target at 0.5 gives -4. Being on the target already
    // leaves the point in place, as there is no direction to move in.
    for (Case c : {Case{{0, 0, 0}, {0, 0, 10}, 4, {0, 0, 4}}, Case{{0, 0, 0}, {0, 0, 3}, 4, {0, 0, 3}},
                   Case{{1, 2, 3}, {1, 2, 3}, -1, {1, 2, 3}}, Case{{0, 0, 0}, {0, 0, 3}, -1, {0, 0, -1}},
                   Case{{0, 0, 0}, {3, 4, 0}, 0, {0, 0, 0}}, Case{{0, 0, 0}, {0, 0, 0.5f}, -4, {0, 0, -4}}})
        expectNear(moveTowards(c.from, c.to, c.step), c.expected, "step " + std::to_string(c.step));
    expectNear(rotateAbout({0, 1, 0}, 90, {1, 0, 0}), {0, 0, 1}, "a quarter turn about x");
    expectNear(lerp({0, 0, 0}, {2, 4, 6}, 0.5f), {1, 2, 3}, "half way");
}

TEST_F(ZeroGravityTest, EnteringHandsTheBodyOverWithoutTurningIt) {
    EXPECT_FALSE(body->useRootMotion);
    EXPECT_TRUE(body->alwaysNotGrounded);
    EXPECT_FALSE(body->constrainRotation);
    // The up is deliberately not of unit length along y, so a target reset to the world's up would
    // be noticed.
    body->setUp({1, 1, 0});
    state->EnterState(0.02f, nullptr);
    expectNear(state->targetUp, normalized(Vec3{1, 1, 0}), "the body's up becomes the target");
    steps(1, 0.02f);
    expectNear(body->up(), normalized(Vec3{1, 1, 0}), "no turn without input");
}

TEST_F(ZeroGravityTest, FullInputReachesBaseSpeedInHalfASecondAndLettingGoStopsInHalfASecond) {
    engine.time().setScale(1);
    in().moveY = 1;
    // Each frame adds 20 * 0.02 = 0.4, so 24 frames give 9.6 and the 25th reaches 10.
    for (int i = 0; i < 24; ++i) engine.frame(0.02f);
    EXPECT_LT(body->velocity().z, 9.9f);
    engine.frame(0.02f);
    expectNear(body->velocity(), {0, 0, 10}, "after 0.5 s");
    // The ideal way is 2.5, but adding it up in frames gives 2.6 or 2.4, depending on whether the
    // motor moves with the new or the previous velocity; the tolerance covers both.
    EXPECT_NEAR(player->position().z, 10 * 0.5f / 2, 0.11f) << "the motor moved it";
    in().moveY = 0;
    for (int i = 0; i < 25; ++i) engine.frame(0.02f);
    expectNear(body->velocity(), {}, "0.5 s after letting go");
}

TEST_F(ZeroGravityTest, PitchAndRollTurnTheTargetUpAt180DegreesASecondEachWayTheyAreSet) {
    struct Case {
        const char* what;
        float pitch, roll;
        bool invertPitch, invertRoll;
        Vec3 afterHalf;  // after 0.5 s of equal steps
    };
    for (Case c : {Case{"pitch", 1, 0, false, false, {0, 0, 1}}, Case{"pitch inverted", 1, 0, true, false, {0, 0, -1}},
                   Case{"roll", 0, 1, false, false, {1, 0, 0}}, Case{"roll inverted", 0, 1, false, true, {-1, 0, 0}},
                   Case{"negative pitch", -1, 0, false, false, {0, 0, -1}}}) {
        SetUp();
        in().pitch = c.pitch;
        in().roll = c.roll;
        state->invertPitch = c.invertPitch;
        state->invertRoll = c.invertRoll;
        // One step turns 180 * 0.02 = 3.6 degrees, so 25 steps make a quarter turn. Positive pitch
        // takes up towards +z and positive roll towards +x; after 50 steps every case points
        // straight down.
        steps(25, 0.02f);
        expectNear(state->targetUp, c.afterHalf, c.what);
        steps(25, 0.02f);
        expectNear(state->targetUp, {0, -1, 0}, std::string(c.what) + ", a full second");
    }
    // Pitch turns about the reference's right, wherever the body faces.
    SetUp();
    reference->setRotation(Quat::angleAxis(90, Vec3::up()));  // right is now -z
    in().pitch = 1;
    steps(25, 0.02f);
    // A quarter turn about -z takes up to +x, whereas the body's own right would have given +z.
    expectNear(state->targetUp, rotateAbout({0, 1, 0}, 90, {0, 0, -1}), "about the reference's right");
}

TEST_F(ZeroGravityTest, UpAndForwardFollowATenthOfTheWayPerStepAndAllOfItFromAFifthOfASecond) {
    reference->setRotation(Quat::angleAxis(90, Vec3::up()));  // the reference faces +x
    for (float dt : {0.02f, 0.2f, 0.5f}) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        // The previous pass has turned the body, so each dt starts again from the same pose.
        body->setUp(Vec3::up());
        body->setForward({0, 0, 1});
        state->targetUp = {0, 0, -1};
        // The share is 5 * dt capped at 1: 0.1 for 0.02 s, 1 for 0.2 s, and still 1 for 0.5 s,
        // where 2.5 would overshoot.
        float t = std::min(5 * dt, 1.0f);
        Vec3 up = normalized(lerp({0, 1, 0}, {0, 0, -1}, t));
        steps(1, dt);
        expectNear(body->up(), up, "up");
        // The forward target is laid flat across the new up, not the old one, because the up turns
        // first.
        Vec3 wanted = ZeroGravity::forwardTarget({1, 0, 0}, up);
        Vec3 from = Vec3{0, 0, 1} - up * dot(Vec3{0, 0, 1}, up);  // the forward left after the up turned
        Vec3 expected = normalized(lerp(normalized(from), wanted, t));
        // A blend of two directions need not stay exactly across up, so the part along up is
        // removed again before scaling to length 1.
        expected = normalized(expected - up * dot(expected, up));
        expectNear(body->forward(), expected, "forward");
    }
    expectNear(ZeroGravity::forwardTarget({1, 2, 3}, {}), {1, 2, 3}, "a zero up leaves the forward target unprojected");
    // An up of length 2 must give the same plane as a unit one; subtracting up * dot without
    // dividing by its squared length would give y = 2 - 8 = -6.
    expectNear(ZeroGravity::forwardTarget({1, 2, 3}, {0, 2, 0}), {1, 0, 3}, "laid flat across up");
}

TEST_F(ZeroGravityTest, JumpClimbsBeforeCrouchAndNeitherLeavesTheVerticalVelocityToTheMovement) {
    struct Case {
        bool jump, crouch;
        float vertical;  // after one step of 0.02 s from rest
    };
    // With both buttons pressed jump wins, rather than the two cancelling out. One step is 20 *
    // 0.02 = 0.4.
    for (Case c : {Case{true, false, 0.4f}, Case{false, true, -0.4f}, Case{true, true, 0.4f}, Case{false, false, 0}}) {
        SetUp();
        in().jump = c.jump;
        in().crouch = c.crouch;
        steps(1, 0.02f);
        expectNear(body->velocity(), {0, c.vertical, 0}, std::string("jump ") + (c.jump ? "on" : "off") + ", crouch " + (c.crouch ? "on" : "off"));
    }
    // The climb runs at the acceleration, whatever the deceleration (here none).
    state->deceleration = 0;
    in().jump = true;
    // The last case above left the body at rest, so 25 steps of 0.4 climb to 10.
    steps(25, 0.02f);
    expectNear(body->velocity(), {0, 10, 0}, "climbed to base speed");
    in().jump = false;
    in().moveY = 1;
    steps(1, 0.02f);
    // The target lies level at (0, 0, 10), so the 0.4 step runs along the diagonal and takes about
    // 0.28 off y while adding as much to z.
    Vec3 afterMove = moveTowards({0, 10, 0}, {0, 0, 10}, 20 * 0.02f);
    expectNear(body->velocity(), afterMove, "movement alone steers the vertical velocity too");
}

TEST_F(ZeroGravityTest, NegativeRatesMoveTheVelocityAwayFromItsTarget) {
    state->acceleration = -20;
    in().moveY = 1;
    // The step is -20 * 0.02 = -0.4, which points away from the target; below, -10 * 0.02 adds
    // another 0.2 in the same direction.
    steps(1, 0.02f);
    expectNear(body->velocity(), {0, 0, -0.4f}, "away from (0, 0, 10)");
    state->deceleration = -10;
    in().moveY = 0;
    steps(1, 0.02f);
    expectNear(body->velocity(), {0, 0, -0.6f}, "away from rest");
}

TEST_F(ZeroGravityTest, WithoutAReferenceOnlyTheVelocityIsUpdated) {
    controller->reference = {};
    in().moveY = 1;
    in().pitch = 1;
    in().jump = true;
    // The velocity is written before the reference is needed, so it survives the failure. Pitch,
    // the climb and the turn come later and do not happen, though all were asked for.
    EXPECT_THROW(state->UpdateState(0.02f), StepFailure);
    expectNear(body->velocity(), {0, 0, 0.4f}, "along the world's forward");
    expectNear(state->targetUp, {0, 1, 0}, "no pitch");
    expectNear(body->up(), {0, 1, 0}, "no turn");

    // Through the controller the failure is reported, not thrown.
    engine.time().setScale(1);
    // Time has to run again here, since the failure is now to come from the controller's own
    // update.
    engine.frame(0.02f);
    EXPECT_THAT(recorder.diagnostics().back(), HasSubstr("reference"));
}

TEST_F(ZeroGravityTest, WithoutAnInputSourceItDeceleratesAndNothingTurnsOrClimbs) {
    player->removeComponent(*source);
    frames(1);
    body->setVelocity({0, 0, 5});
    // The engine's player input is filled in to show that the state does not fall back on it when
    // the source is gone.
    engine.playerInput().moveY = 1;
    engine.playerInput().jump = true;
    // At this rate one step would change the speed by 2; the 0.4 measured below can only come from
    // the deceleration, 20 * 0.02.
    state->acceleration = 100;
    steps(1, 0.02f);
    expectNear(body->velocity(), {0, 0, 4.6f}, "towards rest at the deceleration");
    expectNear(body->up(), {0, 1, 0}, "no turn");
}

}  // namespace
