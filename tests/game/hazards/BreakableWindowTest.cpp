/*
 * Drives the breakable pane through collisions, drone visits and direct calls to its break, and
 * checks what is left of the pane, its splinters and the layer table. The fixture builds an empty
 * scene with a floor; each test adds a pane, usually runs a frame so that the start hook acts on
 * the configured fields, then causes the break. Effects are read in two ways: from the live
 * objects and from the engine events gathered by the recorder. Tests that loop over cases rebuild
 * the scene themselves, because the fixture's constructor runs once per test.
 */
#include "game/hazards/BreakableWindow.h"

#include <gmock/gmock.h>

#include "engine/media/AudioSource.h"
#include "engine/media/MeshHolder.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"
#include "support/MathExpect.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// Compared as a whole with the subject of the recorded warning event, so a change to the window's
// wording must be repeated here.
constexpr const char* kWarning = "Warning: Window must not be rotated around x and z!";

class BreakableWindowTest : public EngineFixture {
protected:
    // The scene has to be emptied before the floor goes in, and looping tests that need a floor
    // repeat the two calls in the same order.
    BreakableWindowTest() {
        emptyScene();
        floor();
    }

    /// On a layer of its own: a break switches off its layer's collisions with itself.
    void floor() {
        SceneObject& o = scene().createObject("Floor");
        // Centre -0.5 and height 1 put the top face at y = 0, the level against which resting
        // splinters are later checked.
        o.setPosition({0, -0.5f, 0});
        o.setLayer(kFloorLayer);
        o.add<BoxCollider>().setSize({40, 1, 40});
    }
    static constexpr int kFloorLayer = 1;

    /// A pane as level content makes one: a solid box (its first collider), a slightly thicker
    /// trigger for drones, mesh, renderer and audio source; the window is configured by `setup`
    /// before its start hook.
    SceneObject& pane(std::function<void(BreakableWindow&)> setup = {}, Vec3 at = {0, 1.5f, 0}, Vec3 euler = {},
                      Vec3 scale = {2, 2, 0.05f}) {
        SceneObject& o = scene().createObject("Pane");
        o.setPosition(at);
        o.setEulerAngles(euler);
        // The colliders are sized in the pane's own units, so this scale sets their real
        // thickness: the solid box is 0.05 deep, the trigger 4 * 0.05 = 0.2, reaching 0.1 to
        // either side of the pane.
        o.setLocalScale(scale);
        o.add<MeshHolder>().mesh = std::make_shared<Mesh>(Mesh::cube());
        o.add<MeshRenderer>().material = glass;
        // The order of the two boxes matters: a lookup by type answers with the first one, so
        // after a break has removed this box the same lookup yields the trigger. Several tests
        // tell the two apart that way.
        o.add<BoxCollider>();
        auto& volume = o.add<BoxCollider>();
        volume.setTrigger(true);
        volume.setSize({1, 1, 4});
        o.add<AudioSource>();
        auto& window = o.add<BreakableWindow>();
        window.breakingSound = crack;
        // The default is an empty function, and calling one would throw, hence the check.
        if (setup) setup(window);
        return o;
    }

    // A collision carrying nothing but an impulse, handed straight to the window's hook so that
    // wear can be tested with exact numbers instead of whatever the physics step produces.
    static Collision hit(float impulse) {
        Collision c;
        c.impulse = {0, 0, impulse};
        return c;
    }

    // Each played sound as "object clip", in the order of the events, so a test can check who
    // played what and how often.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& e : recorder.events)
            if (e.kind == EventKind::AudioPlay) out.push_back(e.subject + " " + e.detail);
        return out;
    }
    // Destroyed objects are left out, so an empty result means that all objects of that name are
    // gone.
    std::vector<SceneObject*> named(std::string_view name) {
        std::vector<SceneObject*> out;
        for (SceneObject* o : scene().objectsInOrder())
            if (o->name() == name && !o->destroyed()) out.push_back(o);
        return out;
    }
    /// A drone flying through the pane's trigger.
    SceneObject& drone(Vec3 from) {
        SceneObject& o = scene().createObject("Drone100");
        // The tag is what the window goes by: another test keeps this name, changes only the tag,
        // and the pane stays whole.
        o.setTag("Drone");
        o.setPosition(from);
        // Kinematic, so gravity and contacts do not move it and it stays where the test puts it.
        o.add<RigidBody>().setKinematic(true);
        o.add<SphereCollider>().setRadius(0.2f);
        return o;
    }

    // Held by the fixture so that tests can compare the very same material object on pane and
    // splinters.
    std::shared_ptr<Material> glass = std::make_shared<Material>("glass");
    std::shared_ptr<AudioClip> crack = std::make_shared<AudioClip>(AudioClip{"crack", 0.5f});
};

// Each impulse is taken off the health, which is kept from falling below 0, and the pane breaks
// only if the result would be negative. From 10, an impulse of 4 leaves 6, then 6 leaves exactly 0
// and the pane holds; the next 0.001 would go below 0, so it breaks and the health reads 0.
TEST_F(BreakableWindowTest, CollisionsWearThePaneDownAndOnlyABlowBelowZeroBreaksIt) {
    struct Case {
        const char* what;
        float health;
        bool useCollision;
        std::vector<float> impulses;
        std::vector<float> healthAfter;
        int breaksAt;  // index into impulses, -1 for never
    };
    const Case cases[] = {
        {"the default health breaks at the first collision", 0, true, {0.01f}, {0}, 0},
        {"4 then 6 leave exactly 0 and the next touch breaks", 10, true, {4, 6, 0.001f}, {6, 0, 0}, 2},
        {"11 at once breaks and leaves 0", 10, true, {11}, {0}, 0},
        {"with collisions off nothing wears or breaks", 10, false, {4, 6, 50}, {10, 10, 10}, -1},
    };
    for (const Case& c : cases) {
        emptyScene();
        floor();
        SceneObject& o = pane([&](BreakableWindow& w) {
            w.health = c.health;
            w.useCollision = c.useCollision;
        });
        // Lets the start hook run before the first hit.
        frames(1);
        auto& window = o.get<BreakableWindow>();
        for (std::size_t i = 0; i < c.impulses.size(); ++i) {
            window.onCollision(hit(c.impulses[i]));
            EXPECT_EQ(window.health, c.healthAfter[i]) << c.what << ", after hit " << i;
            // Once broken, the pane must stay so for the remaining hits; an index of -1 makes the
            // expected value false throughout.
            EXPECT_EQ(window.isBroken, c.breaksAt >= 0 && static_cast<int>(i) >= c.breaksAt) << c.what << ", after hit " << i;
        }
    }
}

// Covers the way from the physics step to the hook, which the direct calls skip. No health is set,
// so the first contact is enough.
TEST_F(BreakableWindowTest, ABallThrownAtThePaneBreaksItUnderRealPhysics) {
    SceneObject& o = pane();
    SceneObject& ball = scene().createObject("Ball");
    ball.setPosition({0, 1.5f, -3});
    ball.add<SphereCollider>().setRadius(0.2f);
    // Without gravity the ball keeps the height of the pane's centre on its way.
    ball.add<RigidBody>().setUseGravity(false);
    frames(1);
    ball.get<RigidBody>().setVelocity({0, 0, 10});
    // The front of the ball starts at z = -2.8 and travels at 10, so it meets the pane after about
    // 0.28 s, well within this half second.
    step(0.5);
    EXPECT_TRUE(o.get<BreakableWindow>().isBroken);
    EXPECT_THAT(sounds(), ElementsAre("Pane crack"));
    EXPECT_THAT(recorder.subjects(EventKind::PaneBroken), ElementsAre("Pane"));
    EXPECT_TRUE(o.get<BoxCollider>().isTrigger()) << "the solid box went, the drone trigger stays";
}

// Follows the prepared path: the start hook makes the splinters under an inactive holder, and the
// break shows the holder and strips the pane of its mesh parts and its solid box.
TEST_F(BreakableWindowTest, APreparedPaneHidesItsSplintersUntilTheBreakThenSpinsThem) {
    SceneObject& o = pane();
    auto& window = o.get<BreakableWindow>();
    frames(1);

    ASSERT_EQ(window.splinters.size(), 50u) << "two splinters a cell, 5 x 5 cells";
    SceneObject* holder = scene().findAnywhere("Pane/Splinters");
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->activeSelf());
    for (const auto& s : window.splinters) {
        EXPECT_EQ(s->parent(), holder);
        EXPECT_FALSE(s->activeInHierarchy());
        EXPECT_TRUE(s->hiddenInHierarchy());
        EXPECT_EQ(s->name(), "Glass Splinter");
    }
    EXPECT_NE(o.find<MeshRenderer>(), nullptr) << "the pane still shows";

    // The break returns the same list that the window keeps, so callers can use either.
    const std::vector<Ref<SceneObject>> returned = window.breakWindow();
    EXPECT_EQ(returned, window.splinters);
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_EQ(o.find<MeshRenderer>(), nullptr);
    EXPECT_EQ(o.find<MeshHolder>(), nullptr);
    ASSERT_NE(o.find<BoxCollider>(), nullptr) << "only the first collider goes";
    EXPECT_TRUE(o.get<BoxCollider>().isTrigger());
    // Torque shows up as angular velocity only after physics has stepped, so some time must pass
    // before the spin is read.
    step(0.1);
    int spinning = 0;
    for (const auto& s : window.splinters) spinning += length(s->get<RigidBody>().angularVelocity()) > 1 ? 1 : 0;
    EXPECT_EQ(spinning, 50) << "every splinter got its torque at the break";

    // Repeating the call is harmless to the splinters: the same list comes back and the holder
    // still has 50 children. Only the sound is not guarded by the broken state.
    EXPECT_EQ(window.breakWindow(), returned) << "a second break changes nothing";
    EXPECT_THAT(sounds(), ElementsAre("Pane crack", "Pane crack")) << "but the sound plays again";
    EXPECT_EQ(holder->childCount(), 50u);
}

// With preparation off, nothing exists until the break. The holder is then created too but stays
// empty, and the splinters have no parent, so code that looks for them under the holder finds
// none.
TEST_F(BreakableWindowTest, AnUnpreparedPaneMakesItsSplintersAtTheBreakOutsideTheEmptyHolder) {
    SceneObject& o = pane([](BreakableWindow& w) { w.preCalculate = false; });
    auto& window = o.get<BreakableWindow>();
    frames(1);
    EXPECT_THAT(window.splinters, IsEmpty());
    EXPECT_EQ(scene().findAnywhere("Pane/Splinters"), nullptr);

    window.breakWindow();
    ASSERT_EQ(window.splinters.size(), 50u);
    SceneObject* holder = scene().findAnywhere("Pane/Splinters");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->activeInHierarchy());
    EXPECT_EQ(holder->childCount(), 0u);
    for (const auto& s : window.splinters) {
        EXPECT_EQ(s->parent(), nullptr);
        EXPECT_TRUE(s->activeInHierarchy());
        EXPECT_EQ(s->get<MeshRenderer>().material, glass) << "the pane's materials";
    }
    frames(1);
    EXPECT_GT(length(window.splinters.front()->get<RigidBody>().angularVelocity()), 1) << "spinning from the next step";
}

// Hung at 4, the pane has its lower edge at 3, so after 0.2 s the splinters are still in free fall
// and no contact with the floor can set them turning.
TEST_F(BreakableWindowTest, WithoutTorquesSplintersOnlyFall) {
    SceneObject& o = pane([](BreakableWindow& w) { w.addTorques = false; }, {0, 4, 0});
    frames(1);
    o.get<BreakableWindow>().breakWindow();
    step(0.2);
    for (const auto& s : o.get<BreakableWindow>().splinters) {
        EXPECT_LT(length(s->get<RigidBody>().angularVelocity()), 1e-3f);
        EXPECT_LT(s->get<RigidBody>().velocity().y, -1);
    }
}

// The countdown starts at creation, not at the break. With a lifetime of 1 s, splinters prepared
// at the start vanish at 1.0 s, only half a second after the break, while those made at the break
// at 0.5 s last until 1.5 s.
TEST_F(BreakableWindowTest, ASplintersLifetimeRunsFromWhenItWasMade) {
    struct Case {
        bool preCalculate;
        double goneAfter;  // seconds after the start, with the break at 0.5 s
    };
    for (const Case c : {Case{true, 1.0}, Case{false, 1.5}}) {
        emptyScene();
        floor();
        SceneObject& o = pane([&](BreakableWindow& w) {
            w.preCalculate = c.preCalculate;
            w.destroySplintersTime = 1;
        });
        const double start = engine.time().scaledTime();
        frames(1);
        // The frame already run counts towards the half second, so it is taken off here.
        step(0.5 - kFrame);
        o.get<BreakableWindow>().breakWindow();
        while (!named("Glass Splinter").empty() && engine.time().scaledTime() - start < 3) frames(1);
        // The wait gives up after 3 s, so splinters that never vanish fail this check instead of
        // hanging the test. Two frames of tolerance cover the rounding to whole frames.
        EXPECT_NEAR(engine.time().scaledTime() - start, c.goneAfter, 2 * kFrame) << "preCalculate " << c.preCalculate;
        const auto& splinters = o.get<BreakableWindow>().splinters;
        EXPECT_EQ(splinters.size(), 50u);
        // The entries stay in the list but yield null once their objects are destroyed, so a user
        // of the list has to test each one.
        EXPECT_TRUE(std::none_of(splinters.begin(), splinters.end(), [](const auto& s) { return s.get(); }))
            << "the list keeps references that know their splinters are gone";
    }
}

// A pane configured as broken still prepares its splinters, but both ways of breaking it find it
// broken already and get no further than the sound.
TEST_F(BreakableWindowTest, ABrokenPaneOnlyPlaysItsSoundAgainAndAConfiguredBrokenOneNeverBreaks) {
    SceneObject& o = pane([](BreakableWindow& w) { w.isBroken = true; });
    auto& window = o.get<BreakableWindow>();
    frames(1);
    window.onCollision(hit(5));
    drone({0, 1.5f, -3});
    // Moves the drone into the trigger, giving the second sound; the first came from the
    // collision.
    scene().require("Drone100").setPosition({0, 1.5f, 0.05f});
    frames(2);
    EXPECT_THAT(sounds(), ElementsAre("Pane crack", "Pane crack"));
    EXPECT_FALSE(scene().findAnywhere("Pane/Splinters")->activeSelf()) << "the prepared splinters stay hidden";
    EXPECT_NE(o.find<MeshRenderer>(), nullptr);
    EXPECT_TRUE(engine.physics().layersCollide(0, 0)) << "no break, so no change to the layer table";
    EXPECT_THAT(recorder.subjects(EventKind::PaneBroken), IsEmpty());
}

// Zero parts in either direction make 0 * 5 * 2 = 0 splinters. The rest of the break still
// happens: the holder appears, the renderer goes, the sound plays and no error is reported.
TEST_F(BreakableWindowTest, APaneOfNoPartsBreaksIntoNothing) {
    for (auto parts : {std::pair{0, 5}, std::pair{5, 0}}) {
        emptyScene();
        floor();
        // Needed because exactly one sound is expected per case, and the first case has already
        // recorded one.
        recorder.clear();
        SceneObject& o = pane([&](BreakableWindow& w) {
            w.partsX = parts.first;
            w.partsY = parts.second;
        });
        frames(1);
        EXPECT_THAT(o.get<BreakableWindow>().breakWindow(), IsEmpty());
        EXPECT_NE(scene().findAnywhere("Pane/Splinters"), nullptr);
        EXPECT_EQ(o.find<MeshRenderer>(), nullptr);
        EXPECT_THAT(sounds(), ElementsAre("Pane crack"));
        EXPECT_THAT(recorder.diagnostics(), IsEmpty());
    }
}

// The upper crate starts 0.1 above the lower one. With layer 0 no longer colliding with itself it
// falls through and stops on the floor, which is on another layer, at 0.5, the same height as the
// lower crate.
TEST_F(BreakableWindowTest, BreakingSwitchesOffItsLayersSelfCollisionsForGood) {
    // Crates on layer 0 resting on each other, the floor on its own layer.
    SceneObject& lower = scene().createObject("Lower");
    lower.setPosition({5, 0.5f, 0});
    lower.add<BoxCollider>();
    lower.add<RigidBody>();
    SceneObject& upper = scene().createObject("Upper");
    upper.setPosition({5, 1.6f, 0});
    upper.add<BoxCollider>();
    upper.add<RigidBody>();
    SceneObject& o = pane();
    frames(1);
    o.get<BreakableWindow>().breakWindow();
    for (const auto& s : o.get<BreakableWindow>().splinters) EXPECT_EQ(s->layer(), 0);
    EXPECT_FALSE(engine.physics().layersCollide(0, 0));
    step(1.5);
    EXPECT_NEAR(upper.position().y, 0.5f, 0.05f) << "two crates on layer 0 no longer meet";
    // The switch belongs to the physics world and outlives the scene, so whatever is loaded next
    // is affected too.
    emptyScene();
    EXPECT_FALSE(engine.physics().layersCollide(0, 0)) << "nothing switches it back, scene loads included";
}

// Every corner of every splinter, in the pane's own unit square (before its scale).
std::vector<Vec3> cornersOnThePane(const SceneObject& pane, const std::vector<Ref<SceneObject>>& splinters) {
    std::vector<Vec3> out;
    // Undoes the pane's placement by hand: take off its position, turn back its rotation, then
    // divide by its scale. On a pane 2 wide, a corner 1 to the side of the centre comes out at
    // 0.5, the edge of the unit square. Depth stays in world units, because dividing it by 0.05
    // would magnify rounding errors twentyfold.
    const Vec3 scale = pane.localScale();
    for (const auto& s : splinters)
        for (Vec3 v : s->get<MeshCollider>().mesh()->vertices) {
            Vec3 local = pane.rotation().inverse() * (s->toWorld(v) - pane.position());
            out.push_back({local.x / scale.x, local.y / scale.y, local.z});
        }
    return out;
}

TEST_F(BreakableWindowTest, SplintersOfATurnedPaneLieEdgeToEdgeOverItsTurnedFace) {
    // Prepared splinters sit under a holder inside the scaled pane, the others have no parent.
    // Both must end up with the same place, turn and size in the world.
    for (bool prepared : {true, false}) {
        emptyScene();
        floor();
        SceneObject& o = pane([&](BreakableWindow& w) { w.preCalculate = prepared; }, {3, 1.5f, -2}, {0, 90, 0});
        frames(1);
        const auto splinters = o.get<BreakableWindow>().breakWindow();
        ASSERT_EQ(splinters.size(), 50u);
        const std::vector<Vec3> corners = cornersOnThePane(o, splinters);
        Vec3 mean;
        for (Vec3 c : corners) {
            EXPECT_NEAR(c.z, 0, 1e-4f) << "in the plane of the turned pane";
            // A grid point moves up to one cell (0.2) off its place, which is inside the square.
            EXPECT_LE(std::fabs(c.x), 0.7f + 1e-4f);
            EXPECT_LE(std::fabs(c.y), 0.7f + 1e-4f);
            mean += c / static_cast<float>(corners.size());
        }
        // The shifts of the grid points need not cancel out exactly, so the average is only
        // expected near the centre.
        EXPECT_NEAR(mean.x, 0, 0.1f) << "centred on the pane";
        EXPECT_NEAR(mean.y, 0, 0.1f);
        // The two splinters of a cell share its lower right corner and the upper left one.
        expectNear(corners[1], corners[4], "lower right corner shared");
        expectNear(corners[2], corners[3], "upper left corner shared");
        // Neighbouring cells share their side: cell 1's lower left is cell 0's lower right.
        expectNear(corners[6], corners[1], "cells meet");
        for (const auto& s : splinters) {
            expectSameRotation(s->rotation(), o.rotation(), "turned as the pane");
            expectNear(s->worldScale(), {2, 2, 1}, "the splinters' own scale, whatever their holder");
        }
        EXPECT_THAT(recorder.subjects(EventKind::Warning), IsEmpty()) << "a turn about the vertical is no warning";
    }
}

// Ten frames with a single warning show that it is not repeated frame after frame. The tilt does
// not prevent the break.
TEST_F(BreakableWindowTest, APaneTurnedAboutXOrZWarnsOnceAndIsStillBroken) {
    for (Vec3 euler : {Vec3{20, 0, 0}, Vec3{0, 0, 5}}) {
        emptyScene();
        floor();
        recorder.clear();
        SceneObject& o = pane({}, {0, 1.5f, 0}, euler);
        frames(10);
        EXPECT_THAT(recorder.subjects(EventKind::Warning), ElementsAre(kWarning));
        EXPECT_EQ(o.get<BreakableWindow>().breakWindow().size(), 50u);
    }
}

// The drone's way in passes by both the collision switch and the health, which still reads 100
// after the break.
TEST_F(BreakableWindowTest, ADroneBreaksEvenAPaneThatIgnoresCollisions) {
    SceneObject& o = pane([](BreakableWindow& w) {
        w.useCollision = false;
        w.health = 100;
    });
    SceneObject& d = drone({0, 1.5f, -4});
    frames(1);
    // It starts well outside and is moved in after the first frame, so that the physics sees it
    // enter.
    d.setPosition({0, 1.5f, 0.05f});
    frames(2);
    auto& window = o.get<BreakableWindow>();
    EXPECT_TRUE(window.isBroken);
    EXPECT_EQ(window.health, 100);
    // Written only if the drone hook gets to its end; the test of missing components relies on its
    // absence.
    EXPECT_THAT(recorder.log(), ElementsAre("édsqdq"));
    // The solid box is gone by now, so this lookup finds the trigger, and it is the trigger that
    // has been switched off.
    EXPECT_FALSE(o.get<BoxCollider>().enabled()) << "its box collider is switched off";
}

// The comparison of tags is case-sensitive: "drone" does not count as "Drone", although the
// object's name still begins with it.
TEST_F(BreakableWindowTest, AnythingButADroneInTheTriggerDoesNothing) {
    SceneObject& o = pane();
    SceneObject& d = drone({0, 1.5f, -4});
    d.setTag("drone");
    frames(1);
    d.setPosition({0, 1.5f, 0.05f});
    frames(2);
    EXPECT_FALSE(o.get<BreakableWindow>().isBroken);
}

// The hook breaks the pane first, then plays the sound, then switches off a box collider.
// Whichever of the last two fails ends it, so the pane is broken but the closing log line is
// missing. Without a clip no audio source is asked for, which is why the second case reports only
// the collider.
TEST_F(BreakableWindowTest, AMissingAudioSourceOrBoxColliderEndsTheDroneHookAfterTheBreak) {
    struct Case {
        const char* what;
        bool sound;
        bool box;
        const char* diagnostic;
    };
    const Case cases[] = {
        {"no audio source for the sound", true, true, "has no AudioSource"},
        {"no box collider to switch off", false, false, "has no BoxCollider"},
    };
    for (const Case& c : cases) {
        emptyScene();
        recorder.clear();
        SceneObject& o = scene().createObject("Pane");
        o.setPosition({0, 1.5f, 0});
        o.setLocalScale({2, 2, 0.05f});
        o.add<MeshHolder>();
        o.add<MeshRenderer>();
        // A sphere serves as the trigger here, so that the second case really has no box collider.
        auto& volume = o.add<SphereCollider>();
        volume.setTrigger(true);
        if (c.box) o.add<BoxCollider>();
        auto& window = o.add<BreakableWindow>();
        if (c.sound) window.breakingSound = crack;
        Collider& visitor = drone({0, 0, 0}).get<SphereCollider>();
        // No frame is run, so the hook is called by hand; the guard turns its failure into a
        // recorded diagnostic instead of letting it end the test.
        scene().guarded(window, "onTriggerEnter", [&] { window.onTriggerEnter(visitor); });
        EXPECT_TRUE(window.isBroken) << c.what;
        EXPECT_THAT(recorder.log(), IsEmpty()) << c.what;
        EXPECT_THAT(recorder.diagnostics(), ElementsAre(HasSubstr(c.diagnostic))) << c.what;
    }
}

// The splinters are on layer 8 and the floor on layer 1, so losing the collisions within a layer
// does not let them fall through the floor.
TEST_F(BreakableWindowTest, SplintersTumbleAndComeToRestOnTheFloor) {
    SceneObject& o = pane([](BreakableWindow& w) { w.layer = 8; }, {0, 1.2f, 0}, {0, 30, 0});
    frames(1);
    o.get<BreakableWindow>().breakWindow();
    step(0.3);
    int tumbling = 0;
    for (const auto& s : o.get<BreakableWindow>().splinters) tumbling += length(s->get<RigidBody>().angularVelocity()) > 1;
    EXPECT_EQ(tumbling, 50);
    // Slivers roll on their long edge like pencils until rolling friction stops them.
    step(12);
    for (const auto& s : o.get<BreakableWindow>().splinters) {
        auto& body = s->get<RigidBody>();
        for (Vec3 corner : s->get<MeshCollider>().mesh()->vertices)
            EXPECT_GT(s->toWorld(corner).y, 0.0f) << "on the floor, not through it";
        // Together with the corner check this bounds the splinters from both sides: none below the
        // floor, none left standing on an edge.
        EXPECT_LT(s->toWorld(body.centerOfMass()).y, 0.3f) << "lying down";
        EXPECT_LT(length(body.velocity()), 0.01f) << "at rest";
        EXPECT_LT(length(body.angularVelocity()), 0.01f);
    }
}

}  // namespace
