/*
 * Checks how the movement controller picks, enters, updates and leaves a character's states, and
 * how input becomes movement relative to a reference object such as the camera. The state tests
 * use states that write each call into a shared list, so the order of calls can be compared as
 * text. The others use a full walking character and compare directions and positions, including
 * those of a camera that follows it. A frame is run after setup wherever a test depends on
 * components having started.
 */
#include <gmock/gmock.h>

#include "engine/media/Camera.h"
#include "support/MathExpect.h"
#include "tests/engine/motion/MotionFixture.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

/// A state that writes what the controller calls on it, and what the body reads then.
struct Recording : MovementStateBase {
    // Keeps a reference to the list, not a copy, so the states of one character write into one
    // sequence. The list has to outlive the states.
    Recording(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}
    bool allow = true;
    bool CanEnterState() const override { return allow; }
    void EnterState(float, MovementStateBase* previous) override {
        // The cast is unchecked, so a character with a Recording must hold no states of another
        // kind. The previous state is null when the first one is entered, hence the test for it.
        calls_.push_back(name_ + " enter from " + (previous ? static_cast<Recording*>(previous)->name_ : "nothing"));
    }
    // Whole milliseconds, so a step of 0.02 s is written as 20 and can be compared exactly.
    void UpdateState(float dt) override { calls_.push_back(name_ + " update " + std::to_string(static_cast<int>(dt * 1000))); }
    void ExitState(float, MovementStateBase* next) override {
        // Unlike entering, leaving has no case for null: there has to be a next state.
        calls_.push_back(name_ + " exit to " + static_cast<Recording*>(next)->name_);
    }

private:
    std::string name_;
    std::vector<std::string>& calls_;
};
// Adds no behaviour; it exists to have a type name of its own, because the tests name states to
// the controller by type.
struct Floating : Recording {
    using Recording::Recording;
};

class MovementControllerTest : public MotionFixture {
protected:
    /// A character with the recording states "walk" and "float" (type Floating) and no others.
    SceneObject& recorded(Vec3 at = {}) {
        SceneObject& o = object("Player", at + Vec3{0, 1, 0});
        o.add<CapsuleCollider>();
        o.add<CharacterMotor>();
        o.add<MovementController>();
        o.add<Recording>("walk", calls);
        o.add<Floating>("float", calls);
        return o;
    }
    std::vector<std::string> calls;
};

TEST_F(MovementControllerTest, EntersTheInitialStateAtItsStartAndUpdatesItEveryStep) {
    SceneObject& player = recorded();
    frames(1);
    EXPECT_THAT(calls, ElementsAre("walk enter from nothing"));
    calls.clear();
    // Three steps of 0.02 s. The first frame above only entered the state, so the updates are
    // counted from here.
    run(0.06, 0.02f);
    EXPECT_THAT(calls, ElementsAre("walk update 20", "walk update 20", "walk update 20"));

    emptyScene();
    calls.clear();
    // Set before the first frame, since that is when the initial state is entered. The list was
    // cleared after the old scene was replaced, so only the new character's calls are compared.
    recorded().get<MovementController>().initialState = typeNameOf(typeid(Floating));
    frames(1);
    EXPECT_THAT(calls, ElementsAre("float enter from nothing"));
    (void)player;
}

TEST_F(MovementControllerTest, ASwitchExitsTheOldStateAndEntersTheNewOneBeforeTheUpdateOfTheSameStep) {
    SceneObject& player = recorded();
    frames(1);
    calls.clear();
    auto& controller = player.get<MovementController>();
    controller.switchTo(typeNameOf(typeid(Floating)));
    run(0.02, 0.02f);
    // The step that makes the switch already updates the new state, and the old one gets no
    // further update.
    EXPECT_THAT(calls, ElementsAre("walk exit to float", "float enter from walk", "float update 20"));
    EXPECT_EQ(controller.current(), player.find<Floating>());

    calls.clear();
    // The entry check has to come before the exit: with a refusal the floating state is neither
    // left nor entered again, and just goes on updating.
    player.get<Recording>().allow = false;
    controller.switchTo(typeNameOf(typeid(Recording)));
    run(0.02, 0.02f);
    EXPECT_THAT(calls, ElementsAre("float update 20")) << "the enter check refused";

    calls.clear();
    // An unknown name is reported by the call itself; no frame runs before the diagnostic is read.
    controller.switchTo("Swimming");
    EXPECT_THAT(recorder.diagnostics().back(), HasSubstr("no state 'Swimming'"));
}

TEST_F(MovementControllerTest, TriggerVolumesTaggedForAStateSwitchToItAndBackWhenTheLastIsLeft) {
    floor();
    SceneObject& player = recorded();
    player.get<Floating>().triggerTag = "Weightless";
    // The two zones span z = 2.5 to 3.5 and 3 to 4. They overlap, so the character leaves the
    // first while still inside the second and must go on floating.
    for (float z : {3.0f, 3.5f}) volume("Zone", {0, 1, z}, {4, 2, 1}).setTag("Weightless");
    volume("Other", {0, 1, 7}, {4, 2, 1}).setTag("Finish");
    frames(1);
    auto& controller = player.get<MovementController>();
    std::vector<std::string> seen;
    for (float z = 0; z <= 9; z += 0.1f) {
        player.setPosition({0, 1, z});
        // One step after each move of 0.1 lets the triggers be noticed. Setting the position every
        // time also keeps the character at y = 1 whatever the motor does in between.
        run(0.02, 0.02f);
        std::string now = controller.current() == player.find<Floating>() ? "float" : "walk";
        // Only changes are kept, so a brief flicker between the zones would show up as extra
        // entries and fail the comparison.
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    // In at the first zone, out only past the second; the untagged-for-it volume changes nothing.
    EXPECT_THAT(seen, ElementsAre("walk", "float", "walk"));
    // The list also holds an update for nearly every step, so it is searched for the switches
    // instead of being compared whole.
    EXPECT_THAT(calls, testing::Contains("walk exit to float"));
    EXPECT_THAT(calls, testing::Contains("float exit to walk"));
}

TEST_F(MovementControllerTest, TheMovementReferenceFollowsTheReferenceAndIsAtMostOneLong) {
    SceneObject& camera = object("Camera", {0, 10, -10});
    camera.setRotation(Quat::euler({50, 90, 0}));  // looking down, turned to +x
    SceneObject& player = character({}, 4, &camera);
    auto& controller = player.get<MovementController>();
    struct Case {
        float x, y;
        Vec3 expected;
    };
    // Full input on both axes has length 1.41 and is cut to one, while half input stays at a half,
    // so a stick pushed part of the way still means slower. No input gives zero rather than a
    // division by zero.
    for (Case c : {Case{1, 0, camera.right()}, Case{0, 1, camera.forward()}, Case{0.5f, 0, camera.right() * 0.5f},
                   Case{1, 1, normalized(camera.right() + camera.forward())}, Case{0, 0, {}}}) {
        InputActions in;
        in.moveX = c.x;
        in.moveY = c.y;
        expectNear(controller.movementReference(in), c.expected, "input " + std::to_string(c.x) + ", " + std::to_string(c.y));
    }
    InputActions ahead;
    ahead.moveY = 1;
    // Pitched 50 degrees down, the camera's forward has only about 0.64 of its length along the
    // ground. The expected result has length one, so looking down does not slow the walk.
    expectNear(controller.groundMovement(ahead, Vec3::up()), {1, 0, 0}, "on the ground: the camera's forward laid flat");
    controller.reference = {};
    expectNear(controller.movementReference(ahead), Vec3::forward(), "without a reference: the world's axes");
}

TEST_F(MovementControllerTest, AStateWithoutAnInputSourceReadsNoInput) {
    SceneObject& player = character({});
    player.removeComponent(player.get<CharacterInput>());
    frames(1);
    hold(1, 1);
    input().jump = true;
    // This is the state's own view of the input, not the fixture's function of the same name,
    // which has movement and jump held at this point.
    const InputActions& seen = player.get<WalkingState>().input();
    EXPECT_FALSE(seen.hasMovement());
    EXPECT_FALSE(seen.jump);
}

TEST_F(MovementControllerTest, TheWalkerMovesRelativeToTheCameraFacesItsWayJumpsAndIsFollowed) {
    floor();
    SceneObject& camera = object("Camera", {0, 10, -10});
    camera.setRotation(Quat::euler({50, 0, 0}));
    SceneObject& player = character({}, 4, &camera);
    // Starts 1.4 ahead along +z as a child of the player, so it shows whether children turn with
    // the body. Its name hides the fixture's hold function, which is why that is called through
    // this below.
    SceneObject& hold = object("HoldPoint", player.position() + Vec3{0, 0.2f, 1.4f}, &player);
    camera.add<CameraFollow>().target = &player;
    frames(1);
    this->hold(1, 0);  // right on the screen is +x
    run(1, 1.0f / 60);
    EXPECT_NEAR(player.position().x, 4, 0.1f);
    EXPECT_NEAR(player.position().z, 0, 1e-3f);
    expectNear(player.forward(), {1, 0, 0}, "faces the way it walks");
    EXPECT_GT(hold.position().x, player.position().x + 1.3f) << "the hold point stays in front";
    // The offset, (0, 9, -10), stays fixed in the world: the player has turned to +x but the
    // camera has not swung round behind it.
    expectNear(camera.position() - player.position(), Vec3{0, 10, -10} - Vec3{0, 1, 0}, "the camera keeps its offset");

    this->hold(0, 0);
    input().jump = true;
    run(0.1, 1.0f / 60);
    input().jump = false;
    EXPECT_FALSE(motor(player).grounded());
    EXPECT_GT(feet(player).y, 0.3f);
    run(1.5, 1.0f / 60);
    EXPECT_TRUE(motor(player).grounded());
    EXPECT_NEAR(feet(player).y, 0, 0.02f);
}

// The halls start the player far off the camera's axis: with a distance, the follow puts the
// player in the middle of the picture wherever it walks, and the camera never turns.
TEST_F(MovementControllerTest, ACameraFollowingAtADistanceKeepsThePlayerInTheMiddle) {
    floor();
    SceneObject& camera = object("Camera", {0, 24, -20});
    camera.setRotation(Quat::euler({55, 0, 0}));
    auto& lens = camera.add<Camera>();
    SceneObject& player = character({-9, 0, -10}, 4, &camera);
    auto& follow = camera.add<CameraFollow>();
    follow.target = &player;
    // With a distance set, the camera is placed from its own direction instead of keeping its
    // starting offset, which here would leave the player off to one side.
    follow.distance = 30;
    follow.height = 1;
    const ScreenSize screen{1280, 720};
    const std::pair<float, float> walks[] = {{0, 0}, {1, 0}, {0, 1}, {-1, -1}};
    // The first entry stands still, so the centring is checked from the start position before any
    // walking.
    for (auto [x, z] : walks) {
        this->hold(x, z);
        run(1, 1.0f / 60);
        // The point 1 above the player's position matches the follow's height, so it should fall
        // on the middle of the 1280 x 720 picture, 640 by 360.
        auto at = lens.worldToScreen(player.position() + Vec3{0, 1, 0}, screen);
        ASSERT_TRUE(at);
        EXPECT_NEAR(at->x, 640, 1);
        EXPECT_NEAR(at->y, 360, 1);
        EXPECT_NEAR(distance(camera.position(), player.position() + Vec3{0, 1, 0}), 30, 1e-3f);
    }
    expectNear(camera.forward(), Quat::euler({55, 0, 0}) * Vec3::forward(), "it does not turn");
}

// Under a ceiling the camera stops at its highest while the player goes on up, and follows the
// player down again.
TEST_F(MovementControllerTest, TheFollowingCameraGoesNoHigherThanItsHighest) {
    floor();
    SceneObject& camera = object("Camera", {0, 7, -6});
    SceneObject& player = character({}, 4, &camera);
    CameraFollow& follow = camera.add<CameraFollow>();
    follow.target = &player;
    follow.highest = 10;
    frames(1);
    player.setPosition({2, 8, 3});
    frames(1);
    // The starting offset is (0, 6, -6), so without the limit the camera would be at y = 14. Only
    // the height is held back; x and z still follow.
    expectNear(camera.position(), {2, 10, -3}, "held at its highest");
    player.setPosition({2, 2, 3});
    frames(1);
    // At y = 2 the camera belongs at 8, below the limit. The whole offset has to return, so being
    // held at the limit must not have changed it.
    expectNear(camera.position() - player.position(), {0, 6, -6}, "back at its offset");
}

}  // namespace
