/*
 * Tests the runner that plays a script against the engine, covering its commands, its expectations
 * and the failure text of each. The fixture parses a script, runs it with a new runner and returns
 * the failure, if there is one; the engine lives on between runs, so time, scene and settings
 * carry over within a test. Small components record what the game saw or write to its log, which
 * lets a test compare the script's effect frame by frame. The frame numbers in these tests rest on
 * 60 frames a second and on which commands run a frame and which act between frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/PlaythroughRunner.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Animator.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/MeshRenderer.h"
#include "engine/motion/CharacterInput.h"
#include "engine/motion/CharacterMotor.h"
#include "engine/motion/MovementController.h"
#include "engine/motion/WalkingState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "support/EngineFixture.h"

namespace {

/// Writes the given lines to the game log when its button is pressed.
class Speaker : public Component {
public:
    std::vector<std::string> lines;
    bool warn = false;
    // Writes the lines in order within one call, so a single press logs several lines without a
    // frame passing between them. The warn flag applies to all of them.
    void Speak() {
        for (const auto& l : lines) warn ? engine().warn(l) : engine().log(l);
    }
};

/// Remembers every frame in which the pointer went down, and where.
class PointerWatcher : public Component {
public:
    struct Seen {
        std::int64_t frame;
        ScreenPoint at;
    };
    std::vector<Seen> presses;
    std::vector<std::int64_t> releases;
    std::vector<std::int64_t> heldFrames;
    // The three lists are filled independently: a tap puts the same frame in both presses and
    // heldFrames, and the following one in releases.
    void onFrame() override {
        const Pointer& p = engine().pointer();
        std::int64_t frame = engine().time().frame();
        if (p.pressedThisFrame()) presses.push_back({frame, p.position()});
        if (p.releasedThisFrame()) releases.push_back(frame);
        if (p.held()) heldFrames.push_back(frame);
    }
};

/// Remembers where its object stood in every frame.
class Tracker : public Component {
public:
    std::vector<Vec3> positions;
    // The default of -1 never equals a size, so the object is left alone unless a test sets a
    // count.
    int destroyAfter = -1;
    // The position is stored before the count is compared, so with destroyAfter at 3 the third
    // position is still recorded and the object goes in that same frame.
    void onFrame() override {
        positions.push_back(object().position());
        if (static_cast<int>(positions.size()) == destroyAfter) object().destroy();
    }
};

/// Requests a plain load of `target` in its first frame.
class Loader : public Component {
public:
    int target = 1;
    // Asks for the load as soon as the component starts, so a script waiting for the scene has
    // something to wait for.
    void onStart() override { engine().scenes().load(target); }
};

class PlaythroughRunnerTest : public EngineFixture {
protected:
    // The parsed script is kept in the fixture and so outlives the runner. Each call makes a new
    // runner, while the engine keeps its state from the call before.
    std::optional<ScriptFailure> run(const std::string& text) {
        script = parseScript(text, "t.play");
        PlaythroughRunner runner(engine, script);
        return runner.run();
    }
    // Turns the outcome into one string, with "(passed)" for no failure, so that tables can hold
    // both kinds of row.
    std::string failureOf(const std::string& text) {
        auto failure = run(text);
        return failure ? failure->describe("t.play") : "(passed)";
    }

    /// A button on `name` bound to a Speaker that writes `lines`.
    Speaker& speakingButton(const std::string& name, std::vector<std::string> lines) {
        SceneObject& o = scene().createObject(name);
        auto& speaker = o.add<Speaker>();
        speaker.lines = std::move(lines);
        auto& button = o.add<Button>();
        // Target and operation belong together: the operation gets a plain Component and casts it
        // to Speaker, which is right only because the target set here is that speaker.
        button.onClick.target = Ref<Component>(&speaker);
        button.onClick.operation = [](Component& c, SceneObject*) { static_cast<Speaker&>(c).Speak(); };
        return speaker;
    }

    Script script;
};

TEST_F(PlaythroughRunnerTest, WaitsInUnscaledTimeSoATimeScaleOfZeroDoesNotStopTheClock) {
    emptyScene();
    // One second is 60 frames, and with the 3 that follow the clock shows frame 63. Measured in
    // scaled time the wait would never end, since that stays at 0.
    EXPECT_FALSE(run("timescale 0\nwait 1\nframes 3\nexpect timescale 0"));
    EXPECT_EQ(engine.time().frame(), 63);
    EXPECT_NEAR(engine.time().unscaledTime(), 63.0 / 60, 1e-5);
    EXPECT_EQ(engine.time().scaledTime(), 0);
}

TEST_F(PlaythroughRunnerTest, WaitsForASceneAndSaysWhichSceneItStayedIn) {
    // Scene 0 does nothing but ask for scene 1, and scene 1 is empty, so once there the engine
    // stays there.
    engine.scenes().setBuildList({{"zero", [](Scene& s) { s.createObject("Loader").add<Loader>(); }},
                                  {"one", [](Scene&) {}}});
    engine.activate(0);
    EXPECT_FALSE(run("until scene 1 within 0.1\nexpect scene 1"));
    // The wait ends as soon as the scene is reached, after one frame, and does not use up the 0.1
    // s, which would be 6.
    EXPECT_EQ(engine.time().frame(), 1);

    EXPECT_EQ(failureOf("until scene 0 within 0.5"), "t.play:1: until scene 0 within 0.5: still in scene 1 after 0.5 s");
    // The failed wait ran its full half second, 30 frames, on top of the single frame of the first
    // script.
    EXPECT_NEAR(engine.time().unscaledTime(), 1.0 / 60 + 0.5, 1e-5);
    EXPECT_EQ(failureOf("expect scene 2"), "t.play:1: expect scene 2: scene 1");
}

TEST_F(PlaythroughRunnerTest, PressesTheButtonOfTheActiveObjectBetweenFrames) {
    emptyScene();
    speakingButton("Play Button", {"pressed"});
    EXPECT_FALSE(run("press Play Button\nexpect log pressed"));
    // A press acts at once and runs no frame, so its log line can be checked by the very next
    // script line at frame 0.
    EXPECT_EQ(engine.time().frame(), 0);
}

TEST_F(PlaythroughRunnerTest, RefusesToPressWhatIsNotAnActiveSwitchedOnButton) {
    emptyScene();
    scene().createObject("Plain");
    scene().createObject("Hidden").setActive(false);
    // The helper returns the Speaker, so the way to the Button leads through the object they
    // share. Switching off the component leaves the object active, which must give a different
    // message from Hidden.
    speakingButton("Off", {}).object().get<Button>().setEnabled(false);
    EXPECT_EQ(failureOf("press Plain"), "t.play:1: press Plain: 'Plain' has no Button");
    EXPECT_EQ(failureOf("press Hidden"), "t.play:1: press Hidden: 'Hidden' is inactive");
    EXPECT_EQ(failureOf("press Ghost"), "t.play:1: press Ghost: no object named 'Ghost' in scene -1");
    EXPECT_EQ(failureOf("press Off"), "t.play:1: press Off: the Button on 'Off' is switched off");
}

TEST_F(PlaythroughRunnerTest, StopsAtTheFirstLineThatFails) {
    emptyScene();
    // The failing line stands in the middle: frame 1 shows that the line before it ran and the ten
    // frames after it did not.
    auto failure = run("frames 1\nexpect scene 4\nframes 10");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->line, 2);
    EXPECT_EQ(engine.time().frame(), 1);
}

TEST_F(PlaythroughRunnerTest, MatchesLogLinesPastACursorThatMovesWithEachMatch) {
    struct Case {
        const char* script;
        const char* failure;
    };
    // One press logs a, b, a. A match moves the cursor just past the matched line: after the first
    // a, a second expectation skips b and finds the last a, while after b only one a is left.
    // Lines are compared in full and with case, so A matches nothing. A nolog only looks past the
    // cursor, which is why b may be denied after it was matched.
    const Case cases[] = {
        {"expect log a\nexpect log a", "(passed)"},
        {"expect log b\nexpect log a", "(passed)"},
        {"expect log a\nexpect log a\nexpect log a", "t.play:4: expect log a: nothing was logged since the previous match"},
        {"expect log b\nexpect log b", "t.play:3: expect log b: logged since the previous match: \"a\""},
        {"expect log b\nexpect nolog b", "(passed)"},
        {"expect nolog a", "t.play:2: expect nolog a: \"a\" was logged 2 times since the previous match"},
        {"expect log a\nexpect nolog a", "t.play:3: expect nolog a: \"a\" was logged 1 time since the previous match"},
        {"expect log A", "t.play:2: expect log A: logged since the previous match: \"a\", \"b\", \"a\""},
    };
    for (const Case& c : cases) {
        emptyScene();
        speakingButton("Say", {"a", "b", "a"});
        EXPECT_EQ(failureOf(std::string("press Say\n") + c.script), c.failure) << c.script;
    }
}

/// Writes "late" to the game log in its 30th frame.
class LateSpeaker : public Component {
public:
    int frames = 0;
    // At 60 frames a second the 30th frame ends at 0.5 s, the time given in the expected failures
    // below.
    void onFrame() override {
        if (++frames == 30) engine().log("late");
    }
};

TEST_F(PlaythroughRunnerTest, HoldsAnExpectNologFromItsLineToTheEndOrAMark) {
    struct Case {
        const char* script;
        const char* failure;
    };
    // An expect nolog keeps watching after its line, so the failure names that line but also tells
    // during which later line the text appeared. The press is caught in frame 0, as it runs no
    // frame. In the row with late, 0.4 s is 24 frames, so the mark lifts the ban before the text
    // comes in frame 30.
    const Case cases[] = {
        {"expect nolog a\npress Say", "t.play:1: expect nolog a: \"a\" was logged in frame 0 (0 s), during line 2"},
        {"expect nolog a\nmark\npress Say\nexpect log a", "(passed)"},
        {"expect nolog c\nrepeat 3\npress Say\nend\nwait 1", "(passed)"},
        {"expect nolog late\nwait 0.4\nmark\nwait 1\nexpect log late", "(passed)"},
        // A mark also moves the log mark past what was logged so far.
        {"press Say\nmark\nexpect log a", "t.play:3: expect log a: nothing was logged since the previous match"},
    };
    for (const Case& c : cases) {
        emptyScene();
        speakingButton("Say", {"a", "b"});
        // Present in all rows but silent until frame 30, so it matters only to the row that waits
        // long enough.
        scene().createObject("Clock").add<LateSpeaker>();
        EXPECT_EQ(failureOf(c.script), c.failure) << c.script;
    }
}

TEST_F(PlaythroughRunnerTest, StopsInTheFrameThatBreaksAnExpectNolog) {
    emptyScene();
    scene().createObject("Clock").add<LateSpeaker>();
    EXPECT_EQ(failureOf("expect nolog late\nwait 2\nexpect scene 7"),
              "t.play:1: expect nolog late: \"late\" was logged in frame 30 (0.5 s), during line 2");
    // The wait of 2 s would have run to frame 120. Stopping at 30 shows that the ban is checked
    // during a wait and not only between script lines.
    EXPECT_EQ(engine.time().frame(), 30);
}

TEST_F(PlaythroughRunnerTest, CountsWarningsAsLogLines) {
    emptyScene();
    // The text carries its own "Warning:", and the script has to give the line in full with it.
    speakingButton("Say", {"Warning: Window must not be rotated around x and z!"}).warn = true;
    EXPECT_FALSE(run("press Say\nexpect log Warning: Window must not be rotated around x and z!"));
}

TEST_F(PlaythroughRunnerTest, ComparesStoreValuesAsTheGameReadsThem) {
    struct Case {
        const char* expectation;
        const char* failure;
    };
    // A key that was never stored reads as 0 and also passes with no value given, but fails for
    // any other number. Text must match as a whole, so open does not match "open sesame".
    const Case cases[] = {
        {"expect store number 3", "(passed)"},
        {"expect store number 4", "t.play:1: expect store number 4: 'number' holds 3"},
        {"expect store words open sesame", "(passed)"},
        {"expect store words open", "t.play:1: expect store words open: 'words' holds the text \"open sesame\""},
        {"expect store zero 0", "(passed)"},
        {"expect store missing 0", "(passed)"},
        {"expect store missing", "(passed)"},
        {"expect store missing 1", "t.play:1: expect store missing 1: nothing stored under 'missing'"},
    };
    emptyScene();
    // These rows only read the store, so they can share one scene and one set of values.
    engine.store().setInt("number", 3);
    engine.store().setInt("zero", 0);
    engine.store().setText("words", "open sesame");
    for (const Case& c : cases) EXPECT_EQ(failureOf(c.expectation), c.failure) << c.expectation;
}

TEST_F(PlaythroughRunnerTest, TellsActiveFromInactiveObjectsByNameOrPath) {
    emptyScene();
    SceneObject& canvas = scene().createObject("Canvas");
    scene().createObject("Win Panel", &canvas).setActive(false);
    scene().createObject("HUD", &canvas);
    struct Case {
        const char* expectation;
        const char* failure;
    };
    // Names with a space work with or without quotes, and a path picks the object by its parents.
    // A missing object fails even when inactive is expected; it does not count as inactive.
    const Case cases[] = {
        {"expect active HUD", "(passed)"},
        {"expect active Canvas/HUD", "(passed)"},
        {"expect inactive Win Panel", "(passed)"},
        {"expect inactive \"Canvas/Win Panel\"", "(passed)"},
        {"expect active Win Panel", "t.play:1: expect active Win Panel: 'Win Panel' is inactive"},
        {"expect inactive HUD", "t.play:1: expect inactive HUD: 'HUD' is active"},
        {"expect inactive Nothing", "t.play:1: expect inactive Nothing: no object named 'Nothing' in scene -1"},
    };
    for (const Case& c : cases) EXPECT_EQ(failureOf(c.expectation), c.failure) << c.expectation;
    // HUD's own switch is still on. It counts as inactive because a parent is off, which shows
    // that the check looks at the whole chain of parents.
    canvas.setActive(false);
    EXPECT_EQ(failureOf("expect inactive HUD"), "(passed)");
}

TEST_F(PlaythroughRunnerTest, TapsTheScreenPointOfAnObjectForOneFrame) {
    emptyScene();
    scene().createObject("Camera").add<Camera>();
    auto& watcher = scene().createObject("Watcher").add<PointerWatcher>();
    scene().createObject("Egg").setPosition({0, 0, 10});
    // The tap runs a frame of its own: frame 1 comes from the first line, the pointer goes down in
    // frame 2 and its release is seen in frame 3.
    EXPECT_FALSE(run("frames 1\ntap Egg\nframes 2"));
    ASSERT_EQ(watcher.presses.size(), 1u);
    EXPECT_EQ(watcher.presses[0].frame, 2);
    // The egg is straight ahead of the camera, so it appears in the middle of the 1280 by 720
    // screen.
    EXPECT_NEAR(watcher.presses[0].at.x, 640, 1e-3);
    EXPECT_NEAR(watcher.presses[0].at.y, 360, 1e-3);
    EXPECT_EQ(watcher.releases, std::vector<std::int64_t>{3});
    EXPECT_EQ(watcher.heldFrames, std::vector<std::int64_t>{2});
}

TEST_F(PlaythroughRunnerTest, RefusesATapThatNoCameraCouldSee) {
    emptyScene();
    scene().createObject("Behind").setPosition({0, 0, -5});
    scene().createObject("Aside").setPosition({50, 0, 1});
    // Without a camera there is no screen point at all, so this failure comes first, and adding
    // the camera then leads to the next one for the same object.
    EXPECT_EQ(failureOf("tap Behind"), "t.play:1: tap Behind: no main camera in scene -1");
    scene().createObject("Camera").add<Camera>();
    EXPECT_EQ(failureOf("tap Behind"), "t.play:1: tap Behind: 'Behind' at (0, 0, -5) is behind the camera");
    // rfind with position 0 tests whether the text begins with the pattern. The coordinates that
    // follow are left open, so the test does not depend on the exact projection.
    EXPECT_EQ(failureOf("tap Aside").rfind("t.play:1: tap Aside: 'Aside' is off the screen at (", 0), 0u);
    // One past the screen's width of 1280, while 10 is a valid height.
    EXPECT_EQ(failureOf("tap-screen 1281 10"), "t.play:1: tap-screen 1281 10: (1281, 10) is off the screen");
    // None of the refused taps ran a frame, so a bad tap has no effect on the game's clock.
    EXPECT_EQ(engine.time().frame(), 0);
}

TEST_F(PlaythroughRunnerTest, HoldsThePointerUntilReleasedAndCountsOnePress) {
    emptyScene();
    auto& watcher = scene().createObject("Watcher").add<PointerWatcher>();
    // Holding and releasing run no frame themselves. The pointer is down in frames 1 to 3 and its
    // release is seen in 4; the tap takes frame 5 and is released in 6. The two positions differ,
    // so the presses cannot be confused.
    EXPECT_FALSE(run("hold-pointer 100 200\nframes 3\nrelease-pointer\nframes 1\ntap-screen 5 6\nframes 1"));
    ASSERT_EQ(watcher.presses.size(), 2u);
    EXPECT_EQ(watcher.presses[0].frame, 1);
    EXPECT_EQ(watcher.presses[0].at.x, 100);
    EXPECT_EQ(watcher.presses[1].frame, 5);
    // Frame 4 is missing because the pointer is already up there. Holding over three frames still
    // gave just one press.
    EXPECT_EQ(watcher.heldFrames, (std::vector<std::int64_t>{1, 2, 3, 5}));
    EXPECT_EQ(watcher.releases, (std::vector<std::int64_t>{4, 6}));
}

TEST_F(PlaythroughRunnerTest, WalksAnObjectThereAtItsSpeedOneFrameAtATime) {
    emptyScene();
    auto& tracker = scene().createObject("Drone100 (1)").add<Tracker>();
    // At 6 units a second and 60 frames a second a step is 0.1, so 1 unit takes exactly 10 frames.
    EXPECT_FALSE(run("walk \"Drone100 (1)\" 0 0 1 6\nexpect position \"Drone100 (1)\" 0 0 1 0"));
    ASSERT_EQ(tracker.positions.size(), 10u);
    EXPECT_NEAR(tracker.positions[0].z, 0.1f, 1e-5);
    EXPECT_NEAR(tracker.positions[4].z, 0.5f, 1e-5);
    // Compared without tolerance: the last step has to land on the target itself and not on the
    // sum of ten rounded steps. The script's tolerance of 0 relies on this too.
    EXPECT_EQ(tracker.positions.back(), (Vec3{0, 0, 1}));
}

TEST_F(PlaythroughRunnerTest, DrivesThePlayersControlsAndChecksHowACharacterMoves) {
    emptyScene();
    SceneObject& ground = scene().createObject("Ground");
    // With a height of 1 and its centre at -0.5 the ground's top lies at y 0.
    ground.setPosition({0, -0.5f, 0});
    ground.add<BoxCollider>().setSize({40, 1, 40});
    SceneObject& player = scene().createObject("Player");
    player.setPosition({0, 1, 0});
    player.add<CapsuleCollider>();
    player.add<CharacterMotor>();
    player.add<MovementController>();
    player.add<CharacterInput>();
    player.add<WalkingState>().speed = 4;
    scene().createObject("Statue");
    // Input stays set until it is cleared, so the player keeps walking through the wait and the
    // jump. Grounded is checked three frames into the jump, while the player is still in the air,
    // and the 2 s after clearing give it time to land and come to rest.
    EXPECT_FALSE(run("input move 0 1\nwait 0.5\nexpect velocity Player 0 0 4 0.01\nexpect grounded Player true\n"
                     "input jump on\nframes 3\nexpect grounded Player false\ninput clear\nwait 2\n"
                     "expect velocity Player 0 0 0 0.01\nexpect grounded Player true"));
    // Half a second at 4 units a second gives 2, and the three frames of the jump can add up to
    // 0.2 more.
    EXPECT_NEAR(player.position().z, 2.1f, 0.2f);
    EXPECT_EQ(failureOf("expect grounded Player false"), "t.play:1: expect grounded Player false: 'Player' is on the ground");
    // The player now stands still, so its velocity is 1 away from the expected one, more than the
    // tolerance of 0.5.
    EXPECT_EQ(failureOf("expect velocity Player 1 0 0 0.5"),
              "t.play:1: expect velocity Player 1 0 0 0.5: 'Player' moves at (0, 0, 0), 1 off");
    EXPECT_EQ(failureOf("expect velocity Statue 0 0 0 0"), "t.play:1: expect velocity Statue 0 0 0 0: 'Statue' has no CharacterMotor or RigidBody");
    EXPECT_EQ(failureOf("expect grounded Statue true"), "t.play:1: expect grounded Statue true: 'Statue' has no CharacterMotor");
    // The input remains in the engine after the run has ended, which is why it can be read
    // directly here.
    EXPECT_FALSE(run("input pitch -0.5\ninput roll 1\ninput crouch on"));
    EXPECT_EQ(engine.playerInput().pitch, -0.5f);
    EXPECT_EQ(engine.playerInput().roll, 1);
    EXPECT_TRUE(engine.playerInput().crouch);
}

TEST_F(PlaythroughRunnerTest, FailsAWalkWhoseObjectIsRemovedOnTheWayOrThatWouldNeverEnd) {
    emptyScene();
    // Removal in the third frame means 3/60 = 0.05 s, the time given in the failure.
    scene().createObject("Drone").add<Tracker>().destroyAfter = 3;
    EXPECT_EQ(failureOf("walk Drone 0 0 10 1"), "t.play:1: walk Drone 0 0 10 1: 'Drone' was removed after 0.05 s of the walk");
    emptyScene();
    scene().createObject("Snail");
    // One unit at 0.0001 units a second would take 10000 s, so the script is stopped with a
    // failure that gives this time.
    EXPECT_EQ(failureOf("walk Snail 0 0 1 0.0001"), "t.play:1: walk Snail 0 0 1 0.0001: the walk would take 10000 s");
}

TEST_F(PlaythroughRunnerTest, MovesObjectsAndChecksWhereTheyStandAndHang) {
    emptyScene();
    SceneObject& player = scene().createObject("Player");
    SceneObject& hold = scene().createObject("Hold Point", &player);
    SceneObject& egg = scene().createObject("Egg");
    // The y of 2.05 is only 0.05 off, inside the tolerance. Egg has no parent yet, and the table
    // further down repeats that check after it got one.
    EXPECT_FALSE(run("move Player 1 2 3\nexpect position Player 1 2.05 3 0.1\nexpect parent Egg none"));
    egg.setParent(&hold);
    struct Case {
        const char* expectation;
        const char* failure;
    };
    // The parent may be given by name or by path, but it must be the direct one: Player is the
    // grandparent of Egg and fails. Messages always give the full path, so that equal names can be
    // told apart.
    const Case cases[] = {
        {"expect parent Egg Hold Point", "(passed)"},
        {"expect parent Egg Player/Hold Point", "(passed)"},
        {"expect parent Egg Player", "t.play:1: expect parent Egg Player: 'Egg' is a child of 'Player/Hold Point'"},
        {"expect parent Egg none", "t.play:1: expect parent Egg none: 'Egg' is a child of 'Player/Hold Point'"},
        {"expect parent Player Egg", "t.play:1: expect parent Player Egg: 'Player' is a root object"},
        {"expect position Player 1 2 4 0.5", "t.play:1: expect position Player 1 2 4 0.5: 'Player' is at (1, 2, 3), 1 away"},
        {"move Ghost 0 0 0", "t.play:1: move Ghost 0 0 0: no object named 'Ghost' in scene -1"},
    };
    for (const Case& c : cases) EXPECT_EQ(failureOf(c.expectation), c.failure) << c.expectation;
}

TEST_F(PlaythroughRunnerTest, MatchesAudioPlaysPastAMarkOfEachObjectByNameOrPathAndClip) {
    struct Case {
        const char* script;
        const char* failure;
    };
    // Each expected name has its own mark, so Speaker and Other can be matched in either order,
    // and a repeated match fails only for the name already used. A clip name narrows the match.
    // Names are compared whole, so peaker does not match Speaker.
    const Case cases[] = {
        {"expect played Speaker", "(passed)"},
        {"expect played Room/Speaker\nexpect played Other", "(passed)"},
        {"expect played Other\nexpect played Speaker", "(passed)"},
        {"expect played Speaker click\nexpect played Other", "(passed)"},
        {"expect played Speaker\nexpect played Speaker",
         "t.play:3: expect played Speaker: played since the previous match of 'Speaker': 'Other'"},
        {"expect played Other\nexpect played Other", "t.play:3: expect played Other: no audio played since the previous match of 'Other'"},
        {"expect played peaker", "t.play:2: expect played peaker: played: 'Room/Speaker' (click), 'Other'"},
        {"expect played Speaker bang", "t.play:2: expect played Speaker bang: played: 'Room/Speaker' (click), 'Other'"},
    };
    for (const Case& c : cases) {
        emptyScene();
        SceneObject& room = scene().createObject("Room");
        auto& speaker = scene().createObject("Speaker", &room).add<AudioSource>();
        speaker.clip = std::make_shared<AudioClip>(AudioClip{"click", 0.1f});
        // Both sources start by themselves, so the single frame that opens the script is enough
        // for them to have played.
        speaker.playOnStart = true;
        scene().createObject("Other").add<AudioSource>().playOnStart = true;
        EXPECT_EQ(failureOf(std::string("frames 1\n") + c.script), c.failure) << c.script;
    }
}

TEST_F(PlaythroughRunnerTest, ChecksWhatATesterSeesOfRenderersTagsComponentsAndUi) {
    emptyScene();
    SceneObject& part = scene().createObject("Part779");
    // The tag differs from the object's name, so a check that mixed up the two would fail.
    part.setTag("Egg");
    part.setLayer(2);
    auto red = std::make_shared<Material>("red", Rgba{0.9f, 0.05f, 0.05f, 1});
    // A second colour beside the base one: an expectation without a colour name reads the base
    // colour, and one with a name reads that entry.
    red->setColor("_EmissionColor", {0, 1, 0, 1});
    part.add<MeshRenderer>().material = red;
    part.add<Slider>().setValue(0.5f);
    part.add<TextLabel>().text = "Look up";
    part.add<Animator>().setBool("play", true);
    part.add<AudioSource>().setEnabled(false);
    scene().createObject("Plain");
    struct Case {
        const char* expectation;
        const char* failure;
    };
    // The rows only read, so they share one scene. Tags and texts must match in full and with
    // case. A parameter that was never set reads as false, so kick fails with a value, whereas an
    // unknown colour, a missing component or a missing renderer each get a message of their own.
    const Case cases[] = {
        {"expect material Part779 red", "(passed)"},
        {"expect material Part779 green", "t.play:1: expect material Part779 green: 'Part779' has the material 'red'"},
        {"expect material Plain red", "t.play:1: expect material Plain red: 'Plain' has no MeshRenderer"},
        {"expect color Part779 0.9 0.05 0.05 1", "(passed)"},
        {"expect color Part779 _EmissionColor 0 1 0 1", "(passed)"},
        {"expect color Part779 0 1 0 1", "t.play:1: expect color Part779 0 1 0 1: 'Part779' has the colour (0.9, 0.05, 0.05, 1)"},
        {"expect color Part779 _EmissionColor 1 0 0 1",
         "t.play:1: expect color Part779 _EmissionColor 1 0 0 1: 'Part779' has _EmissionColor (0, 1, 0, 1)"},
        {"expect color Part779 _Glow 1 0 0 1",
         "t.play:1: expect color Part779 _Glow 1 0 0 1: the material 'red' of 'Part779' has no colour '_Glow'"},
        {"expect tag Part779 Egg", "(passed)"},
        {"expect tag Part779 egg", "t.play:1: expect tag Part779 egg: 'Part779' is tagged 'Egg'"},
        {"expect layer Part779 2", "(passed)"},
        {"expect layer Plain 2", "t.play:1: expect layer Plain 2: 'Plain' is on layer 0"},
        {"expect enabled Part779 Slider true", "(passed)"},
        {"expect enabled Part779 AudioSource true",
         "t.play:1: expect enabled Part779 AudioSource true: the AudioSource on 'Part779' is switched off"},
        {"expect enabled Plain Slider true", "t.play:1: expect enabled Plain Slider true: 'Plain' has no Slider"},
        {"expect slider Part779 0.5", "(passed)"},
        {"expect slider Part779 0.25", "t.play:1: expect slider Part779 0.25: the Slider on 'Part779' is at 0.5"},
        {"expect text Part779 Look up", "(passed)"},
        {"expect text Part779 Look", "t.play:1: expect text Part779 Look: 'Part779' reads \"Look up\""},
        {"expect param Part779 play true", "(passed)"},
        {"expect param Part779 kick true", "t.play:1: expect param Part779 kick true: the Animator on 'Part779' has kick false"},
        {"expect param Plain play true", "t.play:1: expect param Plain play true: 'Plain' has no Animator"},
    };
    for (const Case& c : cases) EXPECT_EQ(failureOf(c.expectation), c.failure) << c.expectation;
}

TEST_F(PlaythroughRunnerTest, MatchesDiagnosticsByPartOfTheirTextPastAMark) {
    emptyScene();
    SceneObject& dead = scene().createObject("Dead");
    // Nothing is bound to this button, so pressing it raises the diagnostic the scripts look for.
    dead.add<Button>();
    EXPECT_EQ(failureOf("press Dead\nexpect diagnostic no operation is bound\nexpect diagnostic no operation"),
              "t.play:3: expect diagnostic no operation: no diagnostic since the previous match");
    EXPECT_EQ(failureOf("press Dead\nexpect diagnostic refused"),
              "t.play:2: expect diagnostic refused: diagnostics since the previous match: \"scene: Dead/Button.press: step failed: no operation is bound\"");
}

/// Writes a diagnostic in every frame.
class Nagger : public Component {
public:
    // The same text each time, so the reports are folded into a first one and a count.
    void onFrame() override { engine().diagnostic("Lid: no Animator"); }
};

TEST_F(PlaythroughRunnerTest, AnExpectedDiagnosticsFoldCountIsExpectedAfterTheLineThatExpectedIt) {
    emptyScene().createObject("Lid").add<Nagger>();
    script = parseScript("frames 5\nexpect diagnostic no Animator\nframes 3", "t.play");
    // Built here and not through run(), because the listener has to question this runner while it
    // is playing.
    PlaythroughRunner runner(engine, script);
    std::vector<std::pair<std::string, bool>> judged;
    // The listener asks at the moment an event is raised, which is when a judgement is needed. It
    // holds references to the runner and the list, so it is unsubscribed before they go out of
    // scope.
    const int listening = engine.events().subscribe([&](const EngineEvent& e) {
        if (e.kind == EventKind::Diagnostic) judged.emplace_back(e.subject, runner.expects(e.subject));
    });
    EXPECT_FALSE(runner.run());
    engine.events().unsubscribe(listening);
    // Eight frames, 5 and then 3, give only two events: the plain text and its count. Both must be
    // judged as expected, even though the count includes repeats from after the line that expected
    // it.
    EXPECT_EQ(judged, (std::vector<std::pair<std::string, bool>>{{"Lid: no Animator", true},
                                                                 {"Lid: no Animator (repeated 8 times)", true}}));
    // The suffix with the count must not make an unrelated diagnostic pass.
    EXPECT_FALSE(runner.expects("Lid: no Door (repeated 2 times)"));
}

TEST_F(PlaythroughRunnerTest, AVideoThatIsSkippedOrFailsReportsFalseToTheGame) {
    for (auto [state, outcome] : {std::pair{"skip", "rewarded:skipped"}, std::pair{"fail", "rewarded:failed"},
                                  std::pair{"on", "rewarded:watched"}}) {
        emptyScene();
        std::vector<bool> results;
        EXPECT_FALSE(run(std::string("ads rewarded ") + state));
        // The ad setting outlives the script that made it, so the test can ask for the video
        // itself. The callback must come exactly once, with true only when the state is on.
        engine.ads().showRewardedVideo([&](bool watched) { results.push_back(watched); });
        frames(1);
        EXPECT_EQ(results, std::vector<bool>{std::string(state) == "on"}) << state;
        EXPECT_EQ(recorder.ads().back(), outcome);
    }
}

TEST_F(PlaythroughRunnerTest, ReportsEachLineTapPanelAndTheResultAsEvents) {
    emptyScene();
    scene().createObject("Camera").add<Camera>();
    SceneObject& wall = scene().createObject("Wall");
    // Straight ahead of the camera, so the tap lands at 640 360 and hits this collider.
    wall.setPosition({0, 0, 5});
    wall.add<BoxCollider>();
    SceneObject& canvas = scene().createObject("Canvas");
    SceneObject& panel = scene().createObject("Panel", &canvas);
    panel.add<ActiveSwitch>();
    scene().createObject("Close", &panel).add<Button>();
    // Switched off only after its child was built, so that showing it during the script is a real
    // change and is reported.
    panel.setActive(false);
    SceneObject& opener = scene().createObject("Open");
    auto& button = opener.add<Button>();
    button.onClick.target = Ref<Component>(&panel.get<ActiveSwitch>());
    button.onClick.operation = [](Component& c, SceneObject*) { static_cast<ActiveSwitch&>(c).Show(); };
    // Lets the scene start first; the events of the setup are then dropped, so that only those of
    // the script are compared.
    frames(1);
    recorder.clear();
    EXPECT_EQ(failureOf("tap Wall\ntap-screen 1 1\npress Open\nexpect inactive Panel"),
              "t.play:4: expect inactive Panel: 'Panel' is active");
    std::vector<std::string> seen;
    for (const auto& e : recorder.events)
        if (e.kind != EventKind::SceneActivated)
            seen.push_back(std::string(eventKindName(e.kind)) + " " + e.subject + "|" + e.detail + "|" + e.value);
    // Order is part of the test: a command is reported before its effects, so the panel event
    // falls between the press and the next command. The second tap hits nothing and therefore has
    // an empty subject and value. The result comes last, with the number of the failing line and
    // the reason.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "command tap Wall|1|", "tap Wall|640 360|Wall", "command tap-screen 1 1|2|", "tap |1 1|",
                        "command press Open|3|", "panel Canvas/Panel||shown", "command expect inactive Panel|4|",
                        "result failed|4|'Panel' is active"}));
}

TEST_F(PlaythroughRunnerTest, SwitchesTheSimulatedAdsAndTheTimeScale) {
    emptyScene();
    EXPECT_FALSE(run("ads interstitial off\nads rewarded off\ntimescale 0.5\nexpect timescale 0.5"));
    EXPECT_FALSE(engine.ads().isRewardedVideoReady());
    engine.ads().showInterstitial();
    // With interstitials off, showing one is recorded as not ready.
    EXPECT_EQ(recorder.ads().back(), "interstitial:not ready");
    // The scale of 0.5 was set by the first script and is still in force, as a new run does not
    // reset it.
    EXPECT_EQ(failureOf("ads rewarded on\nexpect timescale 1"), "t.play:2: expect timescale 1: time scale 0.5");
    EXPECT_TRUE(engine.ads().isRewardedVideoReady());
}

TEST_F(PlaythroughRunnerTest, CallsBackAfterEveryFrameItRuns) {
    emptyScene();
    script = parseScript("frames 2\ntap-screen 1 1\nwait 0.05", "t.play");
    PlaythroughRunner runner(engine, script);
    int calls = 0;
    runner.afterEachFrame([&] { ++calls; });
    EXPECT_FALSE(runner.run());
    // Two frames, one for the tap and three for 0.05 s make six. Frames run inside a tap or a wait
    // count as well.
    EXPECT_EQ(calls, 6);
}

TEST_F(PlaythroughRunnerTest, ClosesTheAdvertCardThatIsUpAndFailsWhenNoneIs) {
    EXPECT_EQ(failureOf("ads close"), "t.play:1: ads close: no advert is up");
    engine.ads().showInterstitial();
    EXPECT_EQ(failureOf("ads close"), "t.play:1: ads close: no advert is up");  // headless: over at once
    // From here on an advert stays up until the script closes it.
    EXPECT_EQ(failureOf("ads screen on"), "(passed)");
    engine.ads().showInterstitial();
    // An interstitial is up, not a rewarded video, so it cannot be reported as watched. It stays
    // up after this failure, which lets the next script close it.
    EXPECT_EQ(failureOf("ads watched"), "t.play:1: ads watched: no rewarded video is up");
    EXPECT_EQ(failureOf("ads close\nads screen off"), "(passed)");
    EXPECT_FALSE(engine.ads().onScreen());
}

}  // namespace
