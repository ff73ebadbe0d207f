/*
 * Moves a remote among tagged boxes and checks how the steps of the boxes and the delayed routines
 * they start interleave. While a tagged box is within reach, its step runs again in each frame,
 * logs the box's name and starts another routine. The first routine to resume turns the current
 * box green, plays its sound and normally puts it back to Untagged on layer 0, which ends the
 * repeats. The current box is shared by the routines, so a routine acts on whichever box is
 * current when it resumes, not on the one that started it. Waits are counted in frames of 1/60 s,
 * because one frame more or less changes the outcome.
 */
#include "game/puzzles/Remot.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "engine/core/Gizmos.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "game/common/Colors.h"
#include "game/hazards/MovableObs.h"
#include "support/EngineFixture.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Layer of a box that is ready to be opened. The opener takes masks, so layer 9 is passed as 1 <<
// 9, which is 512.
constexpr int kReadyLayer = 9;
// Boxes stand at x = 0, 20, 40 and so on, so from here none of them is within the sight range of
// 6.
constexpr Vec3 kAway{-500, 0, 0};

/// Frames of 1/60 s until a wait of `seconds` started in one frame resumes.
constexpr int framesFor(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }

/// A level with a remote far from everything, the named objects the chain drives, and boxes made
/// on demand, each 20 m from the next, so the remote reaches one box at a time.
class RemoteChain : public EngineFixture {
public:  // for the chain table's checks
    using EngineFixture::recorder;
    using EngineFixture::scene;
    void SetUp() override { build(); }
    /// A fresh level; `first` makes objects that register with physics before the named boxes.
    void build(const std::function<void()>& first = {}) {
        emptyScene(2);
        // The count starts again with the level, so the boxes of each build are laid out from x =
        // 0.
        boxes = 0;
        remote = &scene().createObject("Remote");
        remote->setTag("Remot");
        remote->setPosition(kAway);
        opener = &remote->add<Remot>();
        opener->sightRange = 6;
        opener->attackRange = 2;
        // Both masks name the same layer, so a ready box within 2 m counts as in sight and within
        // reach at once.
        opener->Box = 1 << kReadyLayer;
        opener->BoxOpen = 1 << kReadyLayer;
        opener->Animation1 = &scene().createObject("Sight", remote).add<Animator>();
        opener->Animation2 = &scene().createObject("Reach", remote).add<Animator>();
        opener->red = redMaterial;
        // Overlaps list colliders in the order they registered, so a box made here has its turn
        // before Part779, Part428 and Part550.
        if (first) first();

        scene().createObject("Drone100 (1)");
        scene().createObject("Drone100 (2)");
        scene().createObject("sansors").add<Animator>();
        // Starts disabled so that a Box3 step can be seen to enable it.
        scene().createObject("MovingWood").add<MovableObs>().setEnabled(false);
        for (const char* name : {"BigDoor (1)", "Door"}) {
            SceneObject& door = scene().createObject(name);
            door.add<Animator>();
            door.add<AudioSource>();
        }
        // The parts begin as plain boxes that have no step; the Box1, Box4 and Box5 steps later
        // give them a tag and the ready layer. Unless `first` made boxes, they take x = 0, 20 and
        // 40, and the next box stands at x = 60.
        for (const char* name : {"Part779", "Part428", "Part550"}) box(name, "Untagged", 0);
        recorder.clear();
    }

    /// A box as the level content makes one: a collider, a renderer, a sound, an inactive child.
    SceneObject& box(const std::string& name, const std::string& tag, int layer = kReadyLayer) {
        SceneObject& o = scene().createObject(name);
        o.setTag(tag);
        o.setLayer(layer);
        o.setPosition({20.0f * static_cast<float>(boxes++), 0, 0});
        o.add<BoxCollider>();
        o.add<MeshRenderer>().material = plainMaterial;
        o.add<AudioSource>();
        scene().createObject(name + " light", &o).setActive(false);
        return o;
    }
    SceneObject& named(const char* name) { return *scene().findAnywhere(name); }
    /// Puts the remote 1.5 m from the box: within reach and sight.
    void bring(const SceneObject& target) { remote->setPosition(target.position() + Vec3{0, 0, 1.5f}); }

    int plays(const SceneObject& o) const { return recorder.plays(o); }
    // Compares whole lines. The opener logs a box's name each time it works on it, so for a box
    // this is the number of frames it was worked on.
    long logged(const std::string& line) const {
        auto lines = recorder.log();
        return std::count(lines.begin(), lines.end(), line);
    }
    static bool green(const SceneObject& o) {
        const Material& m = *o.get<MeshRenderer>().material;
        return m.color() == kGreen && m.color(kEmissionColor) == kGreen;
    }
    // Compares the material by identity, so another material with the same red would not count.
    bool painted(const SceneObject& o) const { return o.get<MeshRenderer>().material == redMaterial; }
    // Both parts are needed: the tag picks the step, and the layer is what the sight and reach
    // masks look at.
    static bool finished(const SceneObject& o) { return o.tag() == "Untagged" && o.layer() == 0; }
    static bool playing(const SceneObject& o) { return o.get<Animator>().getBool("play"); }
    bool sight() const { return opener->Animation1->getBool("play"); }
    bool reach() const { return opener->Animation2->getBool("play"); }
    // Routines that have started and not yet ended; zero shows that nothing can still act on a
    // box.
    std::size_t pending() { return scene().scheduler().pending(); }

    std::shared_ptr<Material> plainMaterial = std::make_shared<Material>("plain");
    std::shared_ptr<Material> redMaterial = std::make_shared<Material>("red", Rgba{1, 0, 0, 1});
    // Both pointers lead into the current level and are set anew by build(), so a copy kept from
    // before a rebuild must not be used after it.
    SceneObject* remote = nullptr;
    Remot* opener = nullptr;
    // Boxes made in this level so far; box() multiplies it by 20 to get the next x position.
    int boxes = 0;
};

// The chain, one box at a time, the remote staying within reach until the box is finished.
TEST_F(RemoteChain, EachBoxOfTheChainDoesItsStepOnceItsFirstRoutineResumes) {
    using Check = std::function<void(RemoteChain&, SceneObject& box)>;
    struct Row {
        std::string tag;
        // Seconds from the first frame within reach until the first routine resumes.
        double delay;
        Check firstFrame;  // after the first frame within reach
        Check resumed;     // in the frame the first routine resumed
        Check settled;     // once every routine of the box has resumed
    };
    auto nothing = [](RemoteChain&, SceneObject&) {};
    const Row rows[] = {
        {"Box", 3,
         [](RemoteChain& t, SceneObject& box) {
             EXPECT_FALSE(t.scene().find("Drone100 (1)"));
             EXPECT_TRUE(box.child(0).activeSelf());
         },
         [](RemoteChain& t, SceneObject&) {
             EXPECT_EQ(t.plays(t.named("BigDoor (1)")), 1);
             EXPECT_TRUE(playing(t.named("BigDoor (1)")));
         },
         [](RemoteChain& t, SceneObject&) { EXPECT_EQ(t.plays(t.named("BigDoor (1)")), 1); }},
        {"Box1", 2,
         [](RemoteChain& t, SceneObject&) {
             // The tag and layer change in the step itself but the red paint waits for the
             // routine, so for 2 s Part779 can be opened while it still looks plain.
             EXPECT_EQ(t.named("Part779").tag(), "Box2");
             EXPECT_EQ(t.named("Part779").layer(), kReadyLayer);
             EXPECT_FALSE(t.painted(t.named("Part779")));
         },
         [](RemoteChain& t, SceneObject&) {
             EXPECT_EQ(t.plays(t.named("BigDoor (1)")), 1);
             EXPECT_TRUE(playing(t.named("BigDoor (1)")));
             EXPECT_TRUE(t.painted(t.named("Part779")));
         },
         [](RemoteChain& t, SceneObject&) { EXPECT_EQ(t.named("Part779").tag(), "Box2"); }},
        {"Box2", 9,
         [](RemoteChain& t, SceneObject& box) {
             EXPECT_TRUE(box.child(0).activeSelf());
             EXPECT_FALSE(t.scene().find("Drone100 (1)"));
             // Ready, as the card reader leaves it; the box's step puts it back.
             t.named("Part779").setTag("Box2");
             t.named("Part779").setLayer(kReadyLayer);
         },
         [](RemoteChain& t, SceneObject&) {
             EXPECT_EQ(t.plays(t.named("Door")), 1);
             EXPECT_FALSE(playing(t.named("Door"))) << "the Box2 branch leaves the door to later routines";
             EXPECT_TRUE(finished(t.named("Part779")));
         },
         [](RemoteChain& t, SceneObject&) {
             // The second routine finds the box already Untagged, takes the last branch and sets
             // the door playing there, without a second sound.
             EXPECT_EQ(t.plays(t.named("Door")), 1);
             EXPECT_TRUE(playing(t.named("Door")));
         }},
        {"Box3", 2, nothing,
         [](RemoteChain& t, SceneObject&) {
             MovableObs& wood = t.named("MovingWood").get<MovableObs>();
             EXPECT_TRUE(wood.enabled());
             wood.setEnabled(false);  // so that a second enabling would show
         },
         [](RemoteChain& t, SceneObject&) { EXPECT_FALSE(t.named("MovingWood").get<MovableObs>().enabled()); }},
        {"Box4", 2, nothing,
         [](RemoteChain& t, SceneObject&) {
             EXPECT_EQ(t.named("Part428").tag(), "Box5");
             EXPECT_EQ(t.named("Part428").layer(), kReadyLayer);
             EXPECT_TRUE(t.painted(t.named("Part428")));
         },
         nothing},
        {"Box5", 2.3,
         [](RemoteChain&, SceneObject& box) { EXPECT_TRUE(box.child(0).activeSelf()); },
         [](RemoteChain& t, SceneObject&) {
             EXPECT_EQ(t.named("Part550").tag(), "Box6");
             EXPECT_EQ(t.named("Part550").layer(), kReadyLayer);
             EXPECT_TRUE(t.painted(t.named("Part550")));
         },
         nothing},
        {"Box6", 2,
         [](RemoteChain& t, SceneObject& box) {
             // This step removes the tag at once, so it runs for a single frame; the green colour
             // and the sound still wait 2 s for the routine.
             EXPECT_TRUE(playing(t.named("sansors")));
             EXPECT_TRUE(finished(box)) << "untagged in its first frame";
         },
         [](RemoteChain& t, SceneObject&) { EXPECT_FALSE(t.painted(t.named("Part550"))); },
         [](RemoteChain& t, SceneObject&) {
             EXPECT_TRUE(t.painted(t.named("Part550"))) << "painted 2.3 s after the step";
             // The box is Untagged by the time its routine resumes, so the routine takes the last
             // branch, where a door is looked up by name. This box gives no name, and the lookup
             // ends in this one report.
             EXPECT_THAT(t.recorder.diagnostics(), ElementsAre(HasSubstr("no active object named ''")));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        build();
        SceneObject& target = box("Target " + row.tag, row.tag);
        // Rounded to whole frames: 2 s is 120, 2.3 s is 138 and 9 s is 540.
        const int due = framesFor(row.delay);
        bring(target);

        frames(1);
        EXPECT_EQ(logged(target.name()), 1);
        row.firstFrame(*this, target);
        // Stops one frame short of the delay. With 2 s the step runs in frame 1, this ends in
        // frame 120, and the routine resumes in frame 121.
        frames(due - 1);
        EXPECT_FALSE(green(target));
        EXPECT_EQ(plays(target), 0);
        EXPECT_EQ(finished(target), row.tag == "Box6");

        frames(1);  // `delay` after the first frame
        EXPECT_TRUE(green(target));
        EXPECT_EQ(plays(target), 1);
        EXPECT_TRUE(finished(target));
        row.resumed(*this, target);

        // The last routine was started in the very frame the box was finished, so it takes another
        // full delay until none is pending.
        frames(due);
        EXPECT_EQ(plays(target), 1) << "once per box, not once per routine";
        EXPECT_TRUE(finished(target));
        // The frame hook runs before routines resume, so the box is worked on once more in the
        // frame that finishes it. For 2 s that makes 120 + 1 = 121 log lines.
        EXPECT_EQ(logged(target.name()), row.tag == "Box6" ? 1 : due + 1) << "worked on while tagged and within reach";
        EXPECT_EQ(pending(), 0u);
        row.settled(*this, target);
    }
}

TEST_F(RemoteChain, ABox1BoxPassedForASingleFrameIsStillFinishedTwoSecondsLater) {
    SceneObject& target = box("Switch", "Box1");
    bring(target);
    frames(1);
    // Leaving reach does not clear the current box or stop the one routine already started, so the
    // box is finished from far away.
    remote->setPosition(kAway);
    EXPECT_EQ(named("Part779").tag(), "Box2");
    EXPECT_EQ(named("Part779").layer(), kReadyLayer);

    frames(framesFor(2));
    EXPECT_TRUE(green(target));
    EXPECT_TRUE(finished(target));
    EXPECT_TRUE(playing(named("BigDoor (1)")));
    EXPECT_EQ(plays(named("BigDoor (1)")), 1);
    EXPECT_TRUE(painted(named("Part779")));
    EXPECT_EQ(named("Part779").tag(), "Box2") << "ready to be opened next";
}

// The Box2 branch only sounds the door: a later routine of the same box opens it, in the last branch.
TEST_F(RemoteChain, ABox2BoxOpensItsDoorOneFrameAfterFinishingOnlyWhenHeldForTwoFramesOrMore) {
    for (int held : {1, 2}) {
        SCOPED_TRACE(held);
        build();
        SceneObject& target = box("Hatch", "Box2");
        bring(target);
        frames(held);
        remote->setPosition(kAway);
        // Counting the held frames, this ends in frame 541, where the routine started in frame 1
        // resumes after 540 frames. If the box was held for two frames, a second routine is due in
        // frame 542; it finds the box Untagged and opens the door.
        frames(framesFor(9) + 1 - held);
        EXPECT_TRUE(finished(target));
        EXPECT_EQ(plays(target), 1);
        EXPECT_EQ(plays(named("Door")), 1);
        EXPECT_FALSE(playing(named("Door")));
        frames(1);
        EXPECT_EQ(playing(named("Door")), held > 1);
        frames(60);
        EXPECT_EQ(playing(named("Door")), held > 1);
        EXPECT_EQ(plays(named("Door")), 1);
    }
}

TEST_F(RemoteChain, RoutinesStillPendingForOneBoxFinishTheNextBoxThroughItsBranch) {
    SceneObject& first = box("Switch", "Box1");
    bring(first);
    frames(1);
    // From the next frame on Part779 is the current box. The switch's routine is due in frame 121,
    // long before the routine Part779 starts for itself in frame 2, which is due in frame 542.
    bring(named("Part779"));  // made a Box2 box by the Box1 step
    frames(framesFor(2));

    SceneObject& part779 = named("Part779");
    EXPECT_TRUE(finished(part779)) << "the Box1 routine ran the Box2 branch, 7 s early";
    EXPECT_EQ(plays(part779), 1);
    EXPECT_EQ(plays(named("BigDoor (1)")), 1) << "with its own door sound";
    EXPECT_EQ(plays(named("Door")), 0);
    EXPECT_TRUE(painted(part779)) << "the Box1 box's PaintRed came after";
    EXPECT_FALSE(green(first));
    EXPECT_EQ(first.tag(), "Box1") << "the first box was never current again";
}

TEST_F(RemoteChain, OfSeveralBoxesWithinReachTheLastInOverlapOrderIsCurrent) {
    SceneObject& wood = box("Wood switch", "Box3");
    SceneObject& relay = box("Relay", "Box4");
    // The relay's centre is about 2.12 m from the remote, beyond the reach of 2, yet it is found
    // because the overlap tests the collider's volume and not its centre.
    relay.setPosition(wood.position() + Vec3{1.5f, 0, 0});
    bring(wood);
    frames(1);
    EXPECT_THAT(recorder.log(), ElementsAre("Wood switch", "Relay", "Opened"));

    // The first routines of both boxes are due in this frame and both find the relay current, so
    // the wood switch keeps its tag for now.
    frames(framesFor(2));
    EXPECT_TRUE(finished(relay)) << "the Box3 box's first routine acted on the current box";
    EXPECT_EQ(named("Part428").tag(), "Box5");
    EXPECT_EQ(wood.tag(), "Box3");
    EXPECT_FALSE(named("MovingWood").get<MovableObs>().enabled());

    frames(1);  // the hook makes the Box3 box current again; the next routine finishes it
    // With the relay Untagged, the wood switch is the only box here that still has a step, so it
    // becomes current before the next routine resumes.
    EXPECT_TRUE(finished(wood));
    EXPECT_TRUE(named("MovingWood").get<MovableObs>().enabled());
    EXPECT_EQ(plays(wood), 1);
    EXPECT_EQ(plays(relay), 1);
}

TEST_F(RemoteChain, ABox1StepRetagsPart779SoThatAColliderLaterInTheOverlapIsWorkedOnInThatFrame) {
    for (bool switchFirst : {true, false}) {
        SCOPED_TRACE(switchFirst);
        SceneObject* first = nullptr;
        auto makeSwitch = [&] { first = &box("Switch", "Box1"); };
        build(switchFirst ? makeSwitch : std::function<void()>{});
        if (!switchFirst) makeSwitch();
        // Part779 is still Untagged when the frame begins, so it is worked on in that frame only
        // if its turn comes after the switch has retagged it. A switch registered first gives that
        // order; a switch registered last acts after Part779 has been passed over.
        named("Part779").setPosition(first->position() + Vec3{1.5f, 0, 0});
        bring(*first);
        frames(1);
        if (switchFirst)
            EXPECT_THAT(recorder.log(), ElementsAre("Switch", "Part779", "Opened"));
        else
            EXPECT_THAT(recorder.log(), ElementsAre("Switch", "Opened"));
    }
}

TEST_F(RemoteChain, WithDrone1GoneTheBoxAndBox2StepsEndAtItsLookupWithoutArmingOrIndicators) {
    for (const char* tag : {"Box", "Box2"}) {
        SCOPED_TRACE(tag);
        build();
        SceneObject& target = box("Target", tag);
        bring(target);
        frames(1);
        EXPECT_FALSE(scene().find("Drone100 (1)"));
        EXPECT_TRUE(reach());
        // What the first frame switched on is switched off by hand, so anything found on
        // afterwards was set by a later frame.
        target.child(0).setActive(false);
        opener->Animation2->setBool("play", false);
        recorder.clear();

        frames(3);
        EXPECT_THAT(recorder.log(), ElementsAre("Target", "Target", "Target")) << "no \"Opened\": indicators skipped";
        EXPECT_FALSE(reach()) << "the indicator keeps its last value";
        // Ends the run of equal messages, which leaves two entries: the first message and a
        // closing one with the count of 3.
        engine.events().closeRepeats();
        ASSERT_EQ(recorder.diagnostics().size(), 2u);
        EXPECT_TRUE(recorder.diagnostics()[1].ends_with("(repeated 3 times)")) << recorder.diagnostics()[1];
        EXPECT_EQ(target.child(0).activeSelf(), std::string(tag) == "Box2") << "the Box2 step lights it before the lookup";
        // One routine comes from the first frame and three from the frames after it; with delays
        // of 3 s and 9 s none has resumed yet.
        EXPECT_EQ(pending(), 4u) << "each frame's routine was started first";
    }
}

TEST_F(RemoteChain, ABox6StepWithoutAnActiveDrone2StaysReadyAndRepeatsEveryFrame) {
    SceneObject& last = box("Last", "Box6");
    named("Drone100 (2)").setActive(false);
    bring(last);
    frames(1);
    EXPECT_TRUE(playing(named("sansors")));
    // The lookup of the second drone fails before the step reaches the untagging, so tag and layer
    // stay and the step comes round again in the next frame.
    EXPECT_EQ(last.tag(), "Box6");
    EXPECT_EQ(last.layer(), kReadyLayer);

    frames(framesFor(3));
    EXPECT_TRUE(green(last));
    // By frame 181 the routines started in frames 1 to 61 have resumed, each 120 frames after its
    // start, yet the sound is heard once.
    EXPECT_EQ(plays(last), 1) << "armed at construction only";
    EXPECT_EQ(last.tag(), "Box6") << "its routines take the Box6 branch";
    EXPECT_EQ(logged("Last"), framesFor(3) + 1);
    EXPECT_TRUE(painted(named("Part550")));
}

TEST_F(RemoteChain, ARoutineWithEmptyDoorNamesStopsInABox2BoxsBranchBeforeUntaggingIt) {
    SceneObject& wood = box("Wood switch", "Box3");
    SceneObject& hatch = box("Hatch", "Box2");
    bring(wood);
    frames(1);
    // Makes the hatch current before the Box3 routine resumes in frame 121. The hatch's own
    // routine is not due before frame 542, so what happens to the hatch here comes from the other
    // one.
    bring(hatch);
    frames(framesFor(2));  // the Box3 routine resumes with the hatch current
    // Colour and sound are done before the branch for the tag is taken, so they show even though
    // the branch then stops at the empty door name.
    EXPECT_TRUE(green(hatch));
    EXPECT_EQ(plays(hatch), 1);
    EXPECT_EQ(hatch.tag(), "Box2");
    EXPECT_THAT(recorder.diagnostics(), testing::Contains(HasSubstr("no active object named ''")));
    EXPECT_FALSE(named("MovingWood").get<MovableObs>().enabled());
}

// Box in sight: a layer-9 collider within 6 m; box within reach: a layer-10 collider within 2 m.
TEST_F(RemoteChain, TheIndicatorsShowSightAndReachAtTheEndOfEveryFrame) {
    // Reach gets a layer of its own, so that a box can be within 2 m without also counting as in
    // sight.
    opener->BoxOpen = 1 << 10;
    SceneObject& far = box("Far", "Untagged", kReadyLayer);
    SceneObject& near = box("Near", "Untagged", 10);
    SceneObject& both = box("Both far", "Untagged", kReadyLayer);
    // Placed 5.5 m beyond the other box: a remote 4 m from that one is 1.5 m from this one, so
    // sight and reach hold together.
    box("Both near", "Untagged", 10).setPosition(both.position() + Vec3{0, 0, 5.5f});
    struct Case {
        const char* name;
        Vec3 at;
        bool sight, reach;
    };
    // Reach wins over sight: where both hold, only the reach indicator is on. The order of the
    // cases matters, as each one starts from the indicators the previous one left.
    const Case cases[] = {
        {"sight and reach", both.position() + Vec3{0, 0, 4}, false, true},
        {"sight only", far.position() + Vec3{0, 0, 4}, true, false},
        {"reach only", near.position() + Vec3{0, 0, 1.5f}, false, true},
        {"neither", kAway, false, false},
        {"sight only again", far.position() + Vec3{0, 0, 4}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remote->setPosition(c.at);
        recorder.clear();
        frames(3);
        EXPECT_EQ(sight(), c.sight);
        EXPECT_EQ(reach(), c.reach);
        EXPECT_EQ(logged("Opened"), c.reach ? 3 : 0);
        std::vector<std::string> changes;
        for (const auto& e : recorder.events)
            if (e.kind == EventKind::AnimatorParameter) changes.push_back(e.subject + " " + e.value + " @" + std::to_string(e.frame));
        // Two is the limit because going from sight to reach turns one indicator off and the other
        // on.
        EXPECT_LE(changes.size(), 2u) << "each indicator changes once at most, in the first frame: " << testing::PrintToString(changes);
    }
    EXPECT_TRUE(recorder.diagnostics().empty());
}

TEST_F(RemoteChain, AnEmptyIndicatorEndsTheFrameHookWhereTheIndicatorsAreFirstNeeded) {
    struct Case {
        const char* empty;
        float distance;  // from the box's centre
        std::vector<std::string> log;
        bool otherIndicator;
    };
    const Case cases[] = {
        {"Animation1", 1.5f, {"Target"}, false},  // sight and reach: the sight indicator comes first
        {"Animation2", 4, {}, true},              // sight only: the sight indicator is set first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.empty);
        build();
        // A reference, so that the assignment below empties the opener's own field; the other one
        // is a copy, kept for the check after the frame.
        Ref<Animator>& empty = std::string(c.empty) == "Animation1" ? opener->Animation1 : opener->Animation2;
        const Ref<Animator> other = std::string(c.empty) == "Animation1" ? opener->Animation2 : opener->Animation1;
        empty = nullptr;
        SceneObject& target = box("Target", "Box3");
        remote->setPosition(target.position() + Vec3{0, 0, c.distance});
        frames(1);
        EXPECT_TRUE(opener->BoxInSightRange);
        EXPECT_EQ(opener->BoxOpenRange, c.distance < 2);
        // At 1.5 m the box's name is logged by its step before the hook ends, and "Opened" is
        // missing. At 4 m nothing is within reach, so the log stays empty.
        EXPECT_EQ(recorder.log(), c.log);
        EXPECT_EQ(other->getBool("play"), c.otherIndicator);
        EXPECT_THAT(recorder.diagnostics(), ElementsAre(HasSubstr(std::string("field '") + c.empty + "' is empty")));
    }
}

// Ten minutes of pause next to a box: one routine a frame, none resuming until time runs again,
// and then all of them within the box's delay.
TEST_F(RemoteChain, RoutinesStackedDuringAPauseAllEndAfterResume) {
    SceneObject& wood = box("Wood switch", "Box3");
    bring(wood);
    engine.time().setScale(0);
    // Ten minutes at 60 frames a second: 10 * 60 * 60.
    const int paused = 36000;
    frames(paused);
    EXPECT_EQ(pending(), static_cast<std::size_t>(paused));
    EXPECT_FALSE(green(wood));

    engine.time().setScale(1);
    recorder.clear();
    // The stacked routines wait on game time, so they all come due within the same 2 s instead of
    // one after another.
    frames(framesFor(2) + 1);
    EXPECT_TRUE(finished(wood));
    EXPECT_EQ(plays(wood), 1);
    EXPECT_TRUE(named("MovingWood").get<MovableObs>().enabled());
    // The box went on starting routines after time ran again, until it was finished; the last of
    // these needs a further 2 s.
    frames(framesFor(2));
    EXPECT_EQ(pending(), 0u);
}

TEST_F(RemoteChain, SelectionDrawingShowsReachInRedAndSightInYellow) {
    remote->setPosition({1, 2, 3});
    Gizmos gizmos;
    gizmos.drawSelected(*remote);
    // Expects the attackRange of 2 first and the sightRange of 6 second, both set in build() and
    // centred on the remote; ElementsAre also checks that order.
    EXPECT_THAT(gizmos.wireSpheres(), ElementsAre(Gizmos::WireSphere{{1, 2, 3}, 2, {1, 0, 0, 1}},
                                                  Gizmos::WireSphere{{1, 2, 3}, 6, {1, 0.92156863f, 0.015686275f, 1}}));
}

}  // namespace
