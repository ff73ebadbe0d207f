/*
 * Plays a three-wheel code lock and its close-up camera zone frame by frame and checks what is
 * seen, heard and stored. A test builds a level, runs a frame so that it starts, then either taps
 * wheels or writes the three digits straight into the store. Both routes reach the same unlock,
 * because the lock looks at the stored digits and not at the wheel labels. The recorder gathers
 * sounds, animator changes and diagnostics in the order they happen, so tests clear it before the
 * part they measure.
 */
#include "game/puzzles/CodeLockFixture.h"

namespace {

class CodeLock : public CodeLockFixture {};

TEST_F(CodeLock, SteppingTheWheelsToSevenTwoEightOpensTheLockOnce) {
    build();
    frames(1);
    // The labels start at 1, so six taps give 7, one gives 2 and six give 7, which leaves the code
    // one step short of 7-2-8.
    tap(1, 6);
    tap(2, 1);
    tap(3, 6);
    frames(2);
    EXPECT_EQ(stored(), (std::array<int, 3>{7, 2, 7}));
    EXPECT_FALSE(opened());
    EXPECT_EQ(count(sounds(), "Wheel1:click"), 6);

    recorder.clear();
    tap(3);
    frames(1);
    EXPECT_EQ(label(3), "8");
    ASSERT_TRUE(opened());
    std::vector<std::string> order;
    // Sounds and animator changes go into one list, since the order between the two kinds matters:
    // the wheel's own click comes before the unlock, and the door is set playing before it creaks.
    for (const auto& e : recorder.events) {
        if (e.kind == EventKind::AudioPlay) order.push_back(e.subject + ":" + e.detail);
        if (e.kind == EventKind::AnimatorParameter) order.push_back(e.subject + ":" + e.detail + "=" + e.value);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Wheel3:click", "Lock:unlock", "LockDoor:play=true", "LockDoor:creak"}));
    EXPECT_EQ(scene().require("Indicator").get<MeshRenderer>().material, green);
    EXPECT_TRUE(active("Coins"));
    EXPECT_TRUE(active("Main Camera"));
    EXPECT_FALSE(active("CloseUp"));
    // The loop visits each collider of the zone, because one left on could still let the player
    // switch the cameras.
    for (BoxCollider* detector : scene().require("Zone").all<BoxCollider>()) EXPECT_FALSE(detector->enabled());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(wheel(i).get<MeshRenderer>().material, gris) << "wheel " << i;
        EXPECT_FALSE(wheel(i).get<BoxCollider>().enabled()) << "wheel " << i;
    }
    EXPECT_TRUE(recorder.diagnostics().empty());

    // Open for good: taps find no wheel, and the code stored again does not unlock twice.
    recorder.clear();
    for (int i = 1; i <= 3; ++i) tap(i, 2);
    EXPECT_EQ(stored(), (std::array<int, 3>{7, 2, 8}));
    EXPECT_EQ(label(1), "7");
    // Storing 1-1-1 for a frame takes the right code away and the next store brings it back. A
    // lock that reacted whenever the digits became right would sound a second time here.
    store({1, 1, 1});
    frames(1);
    store({7, 2, 8});
    frames(3);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(CodeLock, OpensOnlyOnTheStoredDigitsSevenTwoEightInWheelOrder) {
    struct Case {
        std::array<int, 3> digits;
        bool opens;
    };
    // The wrong codes fail in different ways: 8-2-7 and 2-7-8 have the right digits in the wrong
    // places, 7-2-9 and 7-3-8 are one step off, 0-0-0 is the state after a level start, and 7-2-18
    // ends in an 8 without being 8.
    for (Case c : {Case{{7, 2, 8}, true}, Case{{8, 2, 7}, false}, Case{{2, 7, 8}, false}, Case{{7, 2, 9}, false},
                   Case{{7, 3, 8}, false}, Case{{0, 0, 0}, false}, Case{{7, 2, 18}, false}}) {
        SCOPED_TRACE(testing::PrintToString(c.digits));
        build();
        frames(1);
        // The store has to follow the level start, which puts the digits back to 0.
        store(c.digits);
        frames(2);
        EXPECT_EQ(opened(), c.opens);
        EXPECT_EQ(active("Coins"), c.opens);
    }
}

TEST_F(CodeLock, AWheelAtNineStepsToOneSilentlyAndCanStillReachItsDigit) {
    Layout layout;
    layout.labels = {"8", "1", "8"};
    build(layout);
    frames(1);
    tap(1);
    EXPECT_EQ(label(1), "9");
    EXPECT_EQ(count(sounds(), "Wheel1:click"), 1);
    tap(1);
    EXPECT_EQ(label(1), "1");
    EXPECT_EQ(stored()[0], 1);
    EXPECT_EQ(count(sounds(), "Wheel1:click"), 1) << "no sound on the step from 9 to 1";

    // Round again to 7, and wheel 3 round from 8 to 8: the lock opens as if stepped straight.
    tap(1, 6);
    tap(2, 1);
    // Nine taps bring wheel 3 round: 8 to 9, 9 to 1, then seven more up to 8. Its label read 8
    // from the beginning, but a digit counts only after a tap has stored it.
    tap(3, 9);
    frames(1);
    EXPECT_EQ(stored(), (std::array<int, 3>{7, 2, 8}));
    EXPECT_TRUE(opened());
}

TEST_F(CodeLock, OnlyTheNearestHitWithinTheWheelsOwnReachStepsIt) {
    struct Case {
        float reach;
        std::array<bool, 3> steps;
    };
    // The distances close in on each wheel's limit: wheels 1 and 3 answer at 45 but not at 75,
    // wheel 2 answers at 99 but not at 101.
    for (Case c : {Case{45, {true, true, true}}, Case{75, {false, true, false}}, Case{99, {false, true, false}},
                   Case{101, {false, false, false}}}) {
        SCOPED_TRACE("wheels " + std::to_string(c.reach) + " units away");
        Layout layout;
        layout.reach = {c.reach, c.reach, c.reach};
        build(layout);
        frames(1);
        for (int i = 1; i <= 3; ++i) {
            tap(i);
            EXPECT_EQ(label(i), c.steps[i - 1] ? "2" : "1") << "wheel " << i;
            EXPECT_EQ(stored()[i - 1], c.steps[i - 1] ? 2 : 0) << "wheel " << i;
        }
    }

    // Something in front of the wheel takes the tap, unless it lies on the layer ray casts skip.
    for (int layer : {0, 2}) {
        SCOPED_TRACE("blocker on layer " + std::to_string(layer));
        build();
        SceneObject& blocker = scene().createObject("Blocker");
        blocker.setPosition({0, 0, 5});
        blocker.setLayer(layer);
        blocker.add<BoxCollider>();
        frames(1);
        tap(2);
        // On layer 0 the ray ends at the blocker and the label stays 1; on layer 2 it passes
        // through and the wheel steps to 2.
        EXPECT_EQ(label(2), layer == 2 ? "2" : "1");
    }
}

TEST_F(CodeLock, TapsStepTheWheelsWhileTheGameIsPaused) {
    build();
    frames(1);
    // Frames still run at scale 0 but game time stands still, so a step that waited for elapsed
    // time would leave the label at 1.
    engine.time().setScale(0);
    tap(2, 3);
    EXPECT_EQ(label(2), "4");
    EXPECT_EQ(stored()[1], 4);
}

TEST_F(CodeLock, ALabelThatIsNotAWholeNumberLeavesTheWheelCountingFromOneWithoutSound) {
    Layout layout;
    layout.labels = {"seven", "1", "1"};
    build(layout);
    frames(1);
    ASSERT_EQ(recorder.diagnostics().size(), 1u);
    EXPECT_NE(recorder.diagnostics()[0].find("Wheel1/buttonLock1.onStart"), std::string::npos);
    EXPECT_NE(recorder.diagnostics()[0].find("'M_text'"), std::string::npos);
    EXPECT_NE(recorder.diagnostics()[0].find("\"seven\""), std::string::npos);

    recorder.clear();
    // Counting falls back to 1, so two taps show and store 3. The label and the digit are written
    // before the sound is reached, which is why both are right although no click is heard.
    tap(1, 2);
    EXPECT_EQ(label(1), "3");
    EXPECT_EQ(stored()[0], 3);
    EXPECT_TRUE(sounds().empty());
    step(1);
    ASSERT_EQ(recorder.diagnostics().size(), 2u);
    EXPECT_TRUE(recorder.diagnostics()[1].ends_with("(repeated 2 times)")) << "each step stops at the sound";
    tap(2);
    EXPECT_EQ(label(2), "2") << "the other wheels are not affected";
}

TEST_F(CodeLock, ALabelOutsideTheDigitsIsReportedAndStepsByTheSameRule) {
    struct Case {
        const char* text;
        bool reported;
        const char* afterTap;
        int clicks;
    };
    // Below 9 a tap counts up with a click, from 9 up it turns the wheel to 1 silently.
    for (Case c : {Case{"0", false, "1", 1}, Case{"9", false, "1", 0}, Case{"12", true, "1", 0}, Case{"-3", true, "-2", 1}}) {
        SCOPED_TRACE(c.text);
        recorder.clear();
        Layout layout;
        layout.labels = {c.text, "1", "1"};
        build(layout);
        frames(1);
        // 0 and 9 are the ends of the accepted range and start without a report. The report for 12
        // and -3 does not stop the wheel, which still steps below.
        EXPECT_EQ(anyContains(recorder.diagnostics(), "not a digit 0..9"), c.reported);
        tap(1);
        EXPECT_EQ(label(1), c.afterTap);
        EXPECT_EQ(std::to_string(stored()[0]), c.afterTap);
        EXPECT_EQ(count(sounds(), "Wheel1:click"), c.clicks);
    }
}

TEST_F(CodeLock, AnEmptyAnimatorEndsTheUnlockForGoodAfterTheUnlockSound) {
    Layout layout;
    layout.withAnimator = false;
    build(layout);
    frames(1);
    store({7, 2, 8});
    frames(5);
    // The unlock runs in a fixed order and ends at the empty animator. The green indicator, the
    // opened mark and the sound come before that point; the coins, the zone and the cameras come
    // after it and stay as they were.
    EXPECT_EQ(scene().require("Indicator").get<MeshRenderer>().material, green);
    EXPECT_TRUE(opened());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Lock:unlock"}));
    EXPECT_FALSE(active("Coins"));
    EXPECT_TRUE(scene().require("Zone").get<BoxCollider>().enabled());
    EXPECT_TRUE(active("CloseUp"));
    EXPECT_FALSE(active("Main Camera"));
    ASSERT_EQ(recorder.diagnostics().size(), 1u) << "the unlock is not tried again";
    EXPECT_NE(recorder.diagnostics()[0].find("'anim'"), std::string::npos);
    EXPECT_EQ(wheel(1).get<MeshRenderer>().material, gris) << "the wheels still see the store mark";
}

TEST_F(CodeLock, EveryLevelStartClearsTheKeysSoTheLockStartsClosed) {
    // Left by an earlier run of the game.
    engine.store().setText("unlockbtnlock", "true");
    store({7, 2, 8});
    build();
    frames(3);
    EXPECT_EQ(stored(), (std::array<int, 3>{0, 0, 0}));
    // The mark has to go as well as the digits, because the wheels take it as the sign that the
    // lock is open and would switch themselves off.
    EXPECT_FALSE(engine.store().has("unlockbtnlock"));
    EXPECT_TRUE(wheel(1).get<BoxCollider>().enabled());
    EXPECT_EQ(wheel(1).get<MeshRenderer>().material, wheelMaterial);
    EXPECT_TRUE(sounds().empty());

    // Opened, then restarted.
    store({7, 2, 8});
    frames(1);
    ASSERT_TRUE(opened());
    build();
    frames(2);
    EXPECT_FALSE(opened());
    EXPECT_EQ(stored(), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(label(1), "1");
    tap(1);
    EXPECT_EQ(label(1), "2");
}

TEST_F(CodeLock, WithoutAMainCameraATapIsDroppedAndLaterFramesRunNormally) {
    Layout layout;
    layout.withCameras = false;
    build(layout);
    frames(1);
    tap(2);
    EXPECT_EQ(label(2), "1");
    EXPECT_TRUE(anyContains(recorder.diagnostics(), "no main camera"));
    // The close-up object is active after a build, so a camera added to it gives the next tap
    // something to cast its ray from.
    scene().require("CloseUp").add<Camera>();
    frames(1);
    tap(2);
    EXPECT_EQ(label(2), "2");
}

class CameraZone : public CodeLockFixture {
protected:
    // Moves the named object and runs three frames, so that physics has seen the new position and
    // the zone has reacted before a test checks the cameras.
    void walk(const char* name, Vec3 to) {
        scene().findAnywhere(name)->setPosition(to);
        frames(3);
    }
};

TEST_F(CameraZone, ThePlayerEnteringSwitchesToTheCloseUpAndLeavingSwitchesBack) {
    build();
    // A build leaves the close-up active, so the cameras are swapped by hand to begin with the
    // view from outside the zone.
    scene().require("CloseUp").setActive(false);
    scene().findAnywhere("Main Camera")->setActive(true);
    SceneObject& crate = scene().createObject("Crate");
    // Along z the zone covers -20, while 40 and -40 lie outside. The crate has a collider and a
    // body of its own, so it enters the volume as the player does and must still change nothing.
    crate.setPosition({0, 0, 40});
    crate.add<BoxCollider>();
    crate.add<RigidBody>().setKinematic(true);
    frames(1);

    walk("Crate", {0, 0, -20});
    EXPECT_TRUE(active("Main Camera")) << "only the player switches";
    walk("Player", {0, 0, -20});
    EXPECT_TRUE(active("CloseUp"));
    EXPECT_FALSE(active("Main Camera"));
    walk("Player", {0, 0, -40});
    EXPECT_FALSE(active("CloseUp"));
    EXPECT_TRUE(active("Main Camera"));
    walk("Player", {0, 0, -20});
    EXPECT_TRUE(active("CloseUp"));
}

TEST_F(CameraZone, TheUnlockSwitchesBackToTheMainCameraWhileThePlayerStaysInTheZone) {
    build();
    frames(1);
    walk("Player", {0, 0, -20});
    ASSERT_TRUE(active("CloseUp"));
    store({7, 2, 8});
    frames(10);
    // The player has not moved since entering, so it is the unlock and not a leave event that
    // brings the main camera back.
    EXPECT_TRUE(active("Main Camera"));
    EXPECT_FALSE(active("CloseUp"));
    walk("Player", {0, 0, -40});
    walk("Player", {0, 0, -20});
    EXPECT_TRUE(active("Main Camera")) << "the zone's volume is off";
}

}  // namespace
