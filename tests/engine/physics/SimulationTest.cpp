/*
 * Runs small scenes through the whole engine and checks how bodies fall, rest, sleep, push, get
 * carried and report contacts. A test builds objects with the fixture's helpers, advances time by
 * seconds with step or by single frames, then reads positions, velocities and ray casts. Objects
 * passed to logHooks write their contact and trigger events into one shared list in the order they
 * happen, so the order of expected entries matters. Code that moves objects does so once per
 * frame, which is what gives kinematic and static pushers their speed.
 */
#include <gmock/gmock.h>

#include "engine/core/Mesh.h"
#include "engine/core/StepFailure.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Slack in metres for resting positions. A unit crate rests at 0.5 on the floor and at 1.5 on
// another crate, so 2 cm cannot confuse the two.
constexpr float kTolerance = 0.02f;

class SimulationTest : public PhysicsFixture {};

// Bullet wakes whatever touches an awake kinematic object, so a character standing still once
// kept every body near it awake for good. What changes around it must still reach it.
TEST_F(SimulationTest, ABodyBesideAStillCharacterSleepsAndWakesWhenTheCharacterMovesIntoIt) {
    floor();
    SceneObject& walker = wall("Walker", {0, 1, 0}, {1, 2, 1});
    walker.get<BoxCollider>().setCharacterBody(true);
    frames(2);
    // The zone appears around a walker that has not moved for two frames, so the enter hook has to
    // come without any motion to trigger it.
    logHooks(volume("Zone", {0, 1, 0}, {1.04f, 2, 1.04f}));  // switched on around it, no body about
    frames(2);
    EXPECT_THAT(hooks, ElementsAre("Zone enter Walker"));
    // The walker's face is at x 0.5 and the zone's at 0.52, while the prop's near face is at 0.53:
    // close to both, overlapping neither.
    SceneObject& prop = crate("Prop", {1.03f, 0.5f, 0});  // 3 cm beside it
    step(4);
    EXPECT_TRUE(prop.get<RigidBody>().isSleeping());
    // Ten moves of 5 cm bring the walker's face to x 1.0, which is 0.47 past where the prop's face
    // was. Pushed clear, the prop would be centred near 1.5; had it stayed asleep it would still
    // be at 1.03.
    for (int i = 1; i <= 10; ++i) {
        walker.setPosition({0.05f * static_cast<float>(i), 1, 0});
        frames(1);
    }
    frames(10);
    EXPECT_GT(prop.position().x, 1.4f);
}

// The zone spans y 1.5 to 2.5. The crate leaves it when its centre passes 1.0 and lands when the
// centre is at 0.5, so both exits come before the floor hit.
TEST_F(SimulationTest, AReleasedPropFallsThroughATriggerOntoTheFloorAndRestsThere) {
    floor();
    SceneObject& zone = volume("Zone", {0, 2, 0}, {4, 1, 4});
    SceneObject& prop = crate("Prop", {0, 5, 0});
    logHooks(zone);
    logHooks(prop);

    step(4);

    EXPECT_NEAR(prop.position().y, 0.5f, kTolerance);
    EXPECT_NEAR(prop.position().x, 0, kTolerance);
    EXPECT_LT(length(prop.get<RigidBody>().velocity()), 0.05f);
    EXPECT_THAT(hooks, ElementsAre("Zone enter Prop", "Prop enter Zone", "Zone exit Prop", "Prop exit Zone", "Prop hit Floor"));
}

TEST_F(SimulationTest, ARestingBodyFallsAsleepAndStaysInContactWithoutNewHooks) {
    floor();
    SceneObject& prop = crate("Prop", {0, 0.6f, 0});
    logHooks(prop);
    step(4);
    EXPECT_TRUE(prop.get<RigidBody>().isSleeping());
    // Drops the landing hook, so a contact reported again, or reported as ended because the body
    // sleeps, would show up in the next second.
    hooks.clear();
    step(1);
    EXPECT_THAT(hooks, IsEmpty());
}

// With no solid collider and no floor, nothing can stop the drone: 1.5 s of free fall is about 11
// m, well past the ledge and below zero. The ledge is solid, yet it reports enter and exit because
// the drone's side is a trigger.
TEST_F(SimulationTest, ABodyWhoseOnlyColliderIsATriggerFallsAndReportsWhatItPasses) {
    SceneObject& ledge = wall("Ledge", {0, 2, 0}, {4, 0.2f, 4});
    SceneObject& drone = object("Drone", {0, 5, 0});
    drone.add<RigidBody>();
    drone.add<SphereCollider>().setTrigger(true);
    logHooks(ledge);
    step(1.5);
    EXPECT_LT(drone.position().y, 0);
    EXPECT_THAT(hooks, ElementsAre("Ledge enter Drone", "Ledge exit Drone"));
}

// Both carriers drop from the same height, so their triggers, 2 units to the side, cross the two
// ledges in step and the hooks interleave. The sensor has no body and belongs to the prop, while
// the probe is kinematic and gets its motion from its parent alone.
TEST_F(SimulationTest, TriggersHangingOnAFallingBodyFollowItItsOwnOrOfABodyBelow) {
    floor();
    SceneObject& marker = wall("Marker", {2, 2, 0}, {0.5f, 0.2f, 0.5f});
    SceneObject& post = wall("Post", {-2, 2, 6}, {0.5f, 0.2f, 0.5f});
    SceneObject& prop = crate("Prop", {0, 5, 0});
    SceneObject& sensor = object("Sensor", {2, 5, 0}, &prop);
    sensor.add<SphereCollider>().setTrigger(true);
    SceneObject& cart = crate("Cart", {0, 5, 6});
    SceneObject& probe = object("Probe", {-2, 5, 6}, &cart);  // a body of its own, carried along
    probe.add<RigidBody>().setKinematic(true);
    probe.add<SphereCollider>().setTrigger(true);
    logHooks(marker);
    logHooks(post);
    step(3);
    EXPECT_NEAR(sensor.position().y, 0.5f, kTolerance);
    EXPECT_NEAR(probe.position().y, 0.5f, kTolerance);
    EXPECT_THAT(hooks, ElementsAre("Marker enter Sensor", "Post enter Probe", "Marker exit Sensor", "Post exit Probe"));
}

TEST_F(SimulationTest, NothingMovesWhileTheTimeScaleIsZero) {
    SceneObject& prop = crate("Prop", {0, 5, 0});
    // Frames still run at scale 0, but no simulated time passes, so the height is compared
    // exactly.
    engine.time().setScale(0);
    frames(30);
    EXPECT_EQ(prop.position().y, 5);
    engine.time().setScale(1);
    // At 0.02 s a frame this is 0.6 s, a fall of about 1.8 m, comfortably more than the 1 m asked
    // for.
    frames(30);
    EXPECT_LT(prop.position().y, 4);
}

TEST_F(SimulationTest, ACollisionReportsTheImpulseThatStoppedTheBodyToBothSides) {
    floor();
    SceneObject& prop = crate("Prop", {0, 3.5f, 0});
    prop.get<RigidBody>().setMass(2);
    HookLog& propHooks = logHooks(prop);
    HookLog& floorHooks = logHooks(scene().require("Floor"));

    step(1.5);

    ASSERT_EQ(propHooks.collisions.size(), 1u);
    ASSERT_EQ(floorHooks.collisions.size(), 1u);
    const Collision& onProp = propHooks.collisions.front();
    const Collision& onFloor = floorHooks.collisions.front();
    // Dropped from 3.5 and stopped at 0.5, the crate falls 3 m and lands at about 7.7 m/s. With 2
    // kg the stopping impulse is about 15.3, and the wide slack allows for the solver spreading
    // the stop over steps.
    float impactSpeed = std::sqrt(2 * 9.81f * 3.0f);
    EXPECT_NEAR(onProp.impulse.y, 2 * impactSpeed, 0.25f * 2 * impactSpeed);
    // Each side gets the impulse that acts on itself, so the two are opposite.
    EXPECT_NEAR(onFloor.impulse.y, -onProp.impulse.y, 1e-4f);
    EXPECT_EQ(onFloor.object, &prop);
    EXPECT_EQ(onProp.object, &scene().require("Floor"));
    // Seen from the floor, the relative velocity is the prop's own, hence downward.
    EXPECT_NEAR(onFloor.relativeVelocity.y, -impactSpeed, 0.15f * impactSpeed);
    EXPECT_NEAR(onFloor.point.y, 0, 0.05f);
}

TEST_F(SimulationTest, ACarriedPropWithGravityOffFollowsItsHoldPointAndKeepsItsOffset) {
    floor();
    SceneObject& holdPoint = object("HoldPoint", {0, 2, 0});
    SceneObject& prop = crate("Prop", {0, 2.5f, 1}, Vec3::one() * 0.5f);
    prop.get<RigidBody>().setUseGravity(false);
    // Parenting fixes the offset at (0, 0.5, 1) from the hold point, and the body must then follow
    // its parent without being pushed by any force.
    prop.setParent(&holdPoint);

    for (int i = 1; i <= 60; ++i) {
        holdPoint.setPosition({0.1f * i, 2, 0});
        frames(1);
    }

    Vec3 expected = holdPoint.position() + Vec3{0, 0.5f, 1};
    EXPECT_NEAR(distance(prop.position(), expected), 0, 1e-3f);
    // The cast asks the physics world, not the object, so it shows that the collider was carried
    // along as well.
    auto hit = castDown(expected + Vec3{0, 5, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &prop);
}

TEST_F(SimulationTest, ChildBodiesFallOnceTheirGravityIsTurnedOnAfterSleeping) {
    floor();
    SceneObject& barrier = volume("Barrier", {0, 2, 0}, {2, 2, 0.5f});
    SceneObject& left = crate("Left", {-0.5f, 2, 0}, {1, 2, 0.5f}, &barrier);
    SceneObject& right = crate("Right", {0.5f, 2, 0}, {1, 2, 0.5f}, &barrier);
    // Without gravity the halves hover at y 2 and can fall asleep in mid-air, which is the state
    // the rest of the test starts from.
    for (SceneObject* half : {&left, &right}) half->get<RigidBody>().setUseGravity(false);
    step(3);
    ASSERT_TRUE(left.get<RigidBody>().isSleeping());
    EXPECT_NEAR(left.position().y, 2, 1e-4f);

    // A sleeping body is not integrated, so switching gravity on has to wake it. The halves are 2
    // tall and come to rest centred at y 1.
    for (SceneObject* half : {&left, &right}) half->get<RigidBody>().setUseGravity(true);
    step(2);

    EXPECT_LT(left.position().y, 1.2f);
    EXPECT_LT(right.position().y, 1.2f);
    EXPECT_EQ(left.parent(), &barrier);
}

TEST_F(SimulationTest, MovingTheParentOfARestingBodyCarriesTheBodyAlong) {
    floor();
    SceneObject& shelf = object("Shelf", {0, 0, 0});
    SceneObject& prop = crate("Prop", {0, 0.5f, 0}, Vec3::one(), &shelf);
    step(3);
    ASSERT_TRUE(prop.get<RigidBody>().isSleeping());

    // The prop is asleep and is not moved itself; the change comes through its parent's transform
    // and must reach the collider within one frame.
    shelf.setPosition({5, 0, 0});
    frames(1);

    EXPECT_NEAR(prop.position().x, 5, kTolerance);
    auto hit = castDown({5, 5, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &prop);
}

TEST_F(SimulationTest, AKinematicBodyMovedByCodePushesDynamicBodiesAndIsNotPushed) {
    floor();
    SceneObject& pusher = crate("Pusher", {-3, 0.5f, 0});
    pusher.get<RigidBody>().setKinematic(true);
    SceneObject& prop = crate("Prop", {0, 0.5f, 0});
    for (int i = 1; i <= 90; ++i) {
        pusher.setPosition({-3 + 0.05f * i, 0.5f, 0});
        frames(1);
    }
    // 90 moves of 0.05 from -3 end at exactly 1.5, so the contact has not displaced the pusher.
    // Its front face is then at 2.0, which puts the pushed crate well past 1.9.
    EXPECT_NEAR(pusher.position().x, 1.5f, 1e-5f);
    EXPECT_GT(prop.position().x, 1.9f);
}

// A hand carries a prop kinematically and lets it go: the prop starts with the velocity code gave
// it (none unless set), not with the speed of the moves that carried it.
TEST_F(SimulationTest, AKinematicBodyMadeDynamicStartsWithTheVelocityCodeSetNotItsMoves) {
    for (bool setByCode : {false, true}) {
        SCOPED_TRACE(setByCode ? "velocity set" : "velocity never set");
        SceneObject& carried = crate(setByCode ? "Thrown" : "Dropped", {0, 3, 0});
        auto& body = carried.get<RigidBody>();
        body.setUseGravity(false);
        body.setVelocity({0, 5, 0});  // before it is carried: forgotten once it is kinematic
        frames(1);
        body.setKinematic(true);
        // 0.1 per 0.02 s frame is 5 m/s. Had the body kept that speed on release, it would end
        // about 5 m beyond x 3 a second later.
        for (int i = 1; i <= 30; ++i) {
            carried.setPosition({0.1f * i, 3, 0});
            frames(1);
        }
        body.setKinematic(false);
        if (setByCode) body.setVelocity({0, 0, 2});
        step(1);
        EXPECT_NEAR(carried.position().x, 3, kTolerance);
        // The upward 5 m/s given before carrying would show here if it had survived the kinematic
        // phase.
        EXPECT_NEAR(carried.position().y, 3, kTolerance);
        EXPECT_NEAR(carried.position().z, setByCode ? 2 : 0, 0.1f);
        carried.destroy();
        frames(1);
    }
}

TEST_F(SimulationTest, AStaticWallMovedByCodeWakesTheRestingBodiesItReachesAndPushesThem) {
    floor();
    // The local variable hides the fixture's method of the same name, so the call needs this->.
    SceneObject& wall = this->wall("Wall", {-3, 0.5f, 0});
    SceneObject& prop = crate("Prop", {0, 0.5f, 0});
    SceneObject& far = crate("Far", {0, 0.5f, 6});
    step(3);
    ASSERT_TRUE(prop.get<RigidBody>().isSleeping());
    for (int i = 1; i <= 90; ++i) {
        wall.setPosition({-3 + 0.05f * i, 0.5f, 0});
        frames(1);
    }
    EXPECT_GT(prop.position().x, 1.9f);
    // The far crate, 6 units to the side, shows that moving a static wall wakes what it reaches
    // and not the whole scene.
    EXPECT_TRUE(far.get<RigidBody>().isSleeping());
}

// A wall left still for a while counts as resting in Bullet's trees; moved again, it must still
// pair with what it reaches, and one removed while still must leave the trees sound.
TEST_F(SimulationTest, AWallMovedAgainAfterAPauseStillPushesAndOneRemovedWhileStillLeavesNoTrace) {
    floor();
    SceneObject& wall = this->wall("Wall", {-3, 0.5f, 0});
    SceneObject& gone = this->wall("Gone", {-3, 0.5f, 6});
    SceneObject& prop = crate("Prop", {0, 0.5f, 0});
    SceneObject& beside = crate("Beside", {0, 0.5f, 6});
    step(3);
    // Keeps each wall in its own lane by leaving z as it is, and places it by index, so the moves
    // resume after the pause without a jump.
    auto moveTo = [](SceneObject& o, int i) { o.setPosition({-3 + 0.05f * i, 0.5f, o.position().z}); };
    for (int i = 1; i <= 10; ++i) {
        moveTo(wall, i);
        moveTo(gone, i);
        frames(1);
    }
    // Still frames between the two runs of moves: one wall is removed in this resting state, the
    // other has to start moving again from it.
    frames(10);
    gone.destroy();
    frames(1);
    for (int i = 11; i <= 90; ++i) {
        moveTo(wall, i);
        frames(1);
    }
    EXPECT_GT(prop.position().x, 1.9f);
    EXPECT_TRUE(beside.get<RigidBody>().isSleeping());
    // The wall ends at x 1.5 and covers 1.0 to 2.0, so a cast at 1.2 must find it where it is now.
    auto onWall = castDown({1.2f, 5, 0});
    ASSERT_TRUE(onWall);
    EXPECT_EQ(onWall->object, &wall);
    // The removed wall last stood at x -2.5. Finding the floor there shows that no stale collider
    // stayed behind.
    auto whereGoneWas = castDown({-2.5f, 5, 6});
    ASSERT_TRUE(whereGoneWas);
    EXPECT_EQ(whereGoneWas->object->name(), "Floor");
    EXPECT_THAT(physics().invariantProblems(), IsEmpty());
}

// Which body a moved collider belongs to is looked up again only when that can have changed.
TEST_F(SimulationTest, AMovedStaticColliderPutUnderABodyCarriesItAndTakenOutStaysPut) {
    floor();
    SceneObject& slab = wall("Slab", {5, 3, 0}, {1, 0.5f, 1});
    SceneObject& crate = this->crate("Crate", {0, 3, 0});
    crate.get<RigidBody>().setUseGravity(false);
    frames(1);
    // The slab's top is at 2.25 + 0.25 = 2.5, level with the crate's underside.
    slab.setPosition({0, 2.25f, 0});  // just below the crate
    frames(1);
    // From here the slab is one of the crate's colliders. Its underside is 0.75 + 0.25 = 1 below
    // the crate's centre, which is why the crate comes to rest at y 1.
    slab.setParent(&crate);
    crate.get<RigidBody>().setUseGravity(true);
    step(2);
    // The crate stands on the slab, now one of its colliders.
    EXPECT_NEAR(crate.position().y, 1, kTolerance);
    // Without a body above it the slab is static again, so it must hang at y 3 instead of falling.
    slab.setParent(nullptr);
    slab.setPosition({5, 3, 0});
    step(1);
    EXPECT_NEAR(slab.position().y, 3, kTolerance);
    auto hit = castDown({5, 5, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &slab);
}

TEST_F(SimulationTest, FrozenRotationIgnoresTorqueAndAForceModeTorqueActsForOneStep) {
    SceneObject& free = crate("Free", {0, 0, 0});
    SceneObject& frozen = crate("Frozen", {5, 0, 0});
    for (SceneObject* o : {&free, &frozen}) o->get<RigidBody>().setUseGravity(false);
    frozen.get<RigidBody>().setFreezeRotation(true);
    frames(1);
    for (SceneObject* o : {&free, &frozen}) o->get<RigidBody>().addTorque({0, 1, 0}, ForceMode::Force);
    frames(1);

    // A unit cube of 1 kg: I = 1/6 kg m², so one step of 0.02 s gives 0.12 rad/s.
    float spin = free.get<RigidBody>().angularVelocity().y;
    EXPECT_NEAR(spin, 0.12f, 0.01f);
    EXPECT_EQ(length(frozen.get<RigidBody>().angularVelocity()), 0);
    // Further frames without a new torque must leave the spin as it was, which shows that the
    // torque was cleared after its step.
    frames(6);
    EXPECT_NEAR(free.get<RigidBody>().angularVelocity().y, spin, 0.01f);
}

TEST_F(SimulationTest, ForcesOfEveryModeChangeTheVelocityByTheExpectedAmount) {
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one step, for 2 kg and a vector of 10
    };
    // Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the 0.02
    // s step: 10 / 2 * 0.02 = 0.1, 10 * 0.02 = 0.2, 10 / 2 = 5, and VelocityChange stays 10.
    for (Case c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f}, Case{ForceMode::Impulse, 5},
                   Case{ForceMode::VelocityChange, 10}}) {
        // A fresh scene for each case, since the crates would otherwise share one place and push
        // each other apart.
        emptyScene();
        SceneObject& prop = crate("Prop", {0, 0, 0});
        auto& body = prop.get<RigidBody>();
        body.setUseGravity(false);
        body.setMass(2);
        frames(1);
        body.addForce({10, 0, 0}, c.mode);
        frames(1);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

// A pane's splinter: one flat hull beside its origin, its centre of mass set to the hull's middle.
// It falls flat, lands once and rests on the floor as thick as the margin makes it.
TEST_F(SimulationTest, AHullAwayFromItsCentreOfMassLandsAndRestsWhereItsShapeIs) {
    floor();
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {0.4f, 0, 0}, {0, 0, 0.4f}};
    SceneObject& sliver = object("Sliver", {1, 1, 1});
    sliver.add<MeshCollider>().setMesh(mesh);
    // The centroid of the triangle, about 0.133 along x and z, so the body turns about a point
    // away from the object's origin.
    sliver.add<RigidBody>().setCenterOfMass(Vec3{0.4f, 0, 0.4f} / 3.0f);
    HookLog& floorHooks = logHooks(scene().require("Floor"));
    step(1.5);
    EXPECT_NEAR(sliver.position().x, 1, 0.05f);
    EXPECT_NEAR(sliver.position().y, 0.04f, kTolerance);  // the margin under it
    EXPECT_NEAR(sliver.position().z, 1, 0.05f);
    ASSERT_FALSE(floorHooks.collisions.empty());
    EXPECT_EQ(floorHooks.collisions.front().object, &sliver);
    // Local (0.1, 0.1) lies inside the triangle, so the cast hits only if the collider sits where
    // the object is and is not shifted by the centre of mass.
    EXPECT_EQ(physics().raycast({{1.1f, 1, 1.1f}, {0, -1, 0}}, 2)->object, &sliver);
}

// A splinter of a finely cut pane: a 2 cm triangle dropped tilted. With the full margin it was a
// 10 cm pebble resting 4 cm up; with the full rolling friction it stayed propped on its edge.
TEST_F(SimulationTest, ASmallFlatHullLandsLyingFlatAtItsOwnThicknessAndFallsAsleep) {
    floor();
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {0.02f, 0, 0}, {0, 0, 0.02f}};
    SceneObject& sliver = object("Sliver", {0, 0.3f, 0});
    sliver.setRotation(Quat::angleAxis(40, {1, 0, 1}));
    sliver.add<MeshCollider>().setMesh(mesh);
    auto& body = sliver.add<RigidBody>();
    body.setCenterOfMass(Vec3{0.02f, 0, 0.02f} / 3.0f);
    step(4);
    EXPECT_NEAR(sliver.position().y, 0.002f, 0.001f);  // its margin, a tenth of its 2 cm
    // Either face may end up underneath, so the sign is dropped; 0.999 allows a tilt of about 2.5
    // degrees.
    EXPECT_GT(std::fabs(dot(sliver.rotation() * Vec3::up(), Vec3::up())), 0.999f);
    EXPECT_TRUE(body.isSleeping());
}

TEST_F(SimulationTest, TheCentreOfMassFollowsTheCollidersUnlessSet) {
    SceneObject& prop = object("Prop", {0, 10, 0});
    auto& body = prop.add<RigidBody>();
    body.setUseGravity(false);
    prop.add<BoxCollider>();
    auto& big = prop.add<BoxCollider>();
    big.setCenter({3, 0, 0});
    big.setSize({2, 2, 2});
    frames(2);
    // Weighted by volume: the unit box counts 1 at x 0 and the 2-unit box counts 8 at x 3, giving
    // 24 / 9.
    EXPECT_NEAR(body.centerOfMass().x, 24.0f / 9, 1e-4f);

    body.setCenterOfMass({0, 0, 0});
    frames(2);
    EXPECT_EQ(body.centerOfMass(), Vec3(0, 0, 0));
    // Pushed through its origin, a body whose centre of mass is there does not turn.
    body.addForce({0, 0, 10}, ForceMode::Impulse);
    frames(10);
    EXPECT_LT(length(body.angularVelocity()), 1e-5f);
    // Makes sure the push arrived at all, since a body left unmoved would also pass the check on
    // turning.
    EXPECT_GT(prop.position().z, 0.1f);
}

TEST_F(SimulationTest, TwoLayersSwitchedApartPassThroughEachOtherButStillMeetTheFloor) {
    floor();
    SceneObject& lower = crate("Lower", {0, 0.5f, 0});
    SceneObject& upper = crate("Upper", {0, 2, 0});
    lower.setLayer(8);
    upper.setLayer(8);
    logHooks(lower);
    physics().setLayersCollide(8, 8, false);

    step(2);

    // Both crates end at the same height in the same place, which is possible only if they ignore
    // each other.
    EXPECT_NEAR(upper.position().y, 0.5f, kTolerance);
    EXPECT_NEAR(lower.position().y, 0.5f, kTolerance);
    EXPECT_THAT(hooks, ElementsAre("Lower hit Floor"));
    EXPECT_FALSE(physics().layersCollide(8, 8));
    EXPECT_TRUE(physics().layersCollide(8, 0));
}

TEST_F(SimulationTest, SwitchingLayersApartSeparatesBodiesAlreadyResting) {
    floor();
    SceneObject& lower = crate("Lower", {0, 0.5f, 0});
    SceneObject& upper = crate("Upper", {0, 1.5f, 0});
    lower.setLayer(8);
    upper.setLayer(8);
    step(3);
    ASSERT_NEAR(upper.position().y, 1.5f, kTolerance);

    // The crates already rest on each other here, so the switch has to end an existing contact and
    // set the upper one moving, not just prevent new pairs.
    physics().setLayersCollide(8, 8, false);
    step(1.5);
    EXPECT_NEAR(upper.position().y, 0.5f, kTolerance);
}

TEST_F(SimulationTest, TheLayerTableSurvivesASceneLoad) {
    physics().setLayersCollide(3, 5, false);
    emptyScene();
    // Set as (3, 5) and read as (5, 3): the table is symmetric, and replacing the scene does not
    // reset it.
    EXPECT_FALSE(physics().layersCollide(5, 3));
    EXPECT_TRUE(physics().layersCollide(3, 3));
}

TEST_F(SimulationTest, ALayerOutsideTheTableIsReportedAndChangesNothing) {
    physics().setLayersCollide(40, 1, false);
    EXPECT_THAT(recorder.diagnostics(), ElementsAre(testing::HasSubstr("layers are 0 to 31")));
    // A query with a layer outside 0 to 31 answers false, and the valid layer used beside it keeps
    // its setting.
    EXPECT_FALSE(physics().layersCollide(40, 1));
    EXPECT_TRUE(physics().layersCollide(1, 1));
}

TEST_F(SimulationTest, BodiesOfAReplacedSceneAreGone) {
    floor();
    crate("Prop", {0, 3, 0});
    frames(2);
    emptyScene();
    // The count is read before another frame runs, so the old scene's colliders must be gone as
    // soon as the scene is replaced.
    EXPECT_EQ(physics().activeColliderCount(), 0u);
    frames(2);
    EXPECT_FALSE(castDown({0, 10, 0}));
}

TEST_F(SimulationTest, RemovingTheBodyLeavesItsCollidersStaticWhereTheyAre) {
    SceneObject& prop = crate("Prop", {0, 5, 0});
    // Lets the prop pick up speed, so the test would notice if any of it survived the removal of
    // the body.
    frames(10);
    prop.removeComponent(prop.get<RigidBody>());
    frames(1);  // removal takes effect at the end of the frame
    float y = prop.position().y;
    frames(30);
    // Exact equality: a static collider must not drift at all, while the cast below shows that it
    // still takes part in queries.
    EXPECT_EQ(prop.position().y, y);
    auto hit = castDown({0, 10, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &prop);
}

TEST_F(SimulationTest, InvalidGeometryIsReportedByFileObjectAndFieldAndTakesNoPart) {
    struct Case {
        std::function<void(SceneObject&)> configure;
        const char* problem;
    };
    std::vector<Case> cases = {
        {[](SceneObject& o) { o.add<SphereCollider>().setRadius(-1); }, "SphereCollider: radius must be 0 or more"},
        {[](SceneObject& o) { o.add<CapsuleCollider>().setDirection(5); }, "CapsuleCollider: direction must be 0 (x), 1 (y) or 2 (z), not 5"},
        {[](SceneObject& o) { o.add<MeshCollider>(); }, "MeshCollider: mesh is empty"},
        {[](SceneObject& o) { o.add<MeshCollider>().setMesh(std::make_shared<Mesh>()); }, "MeshCollider: mesh '' has no vertices"},
        {[](SceneObject& o) { o.add<BoxCollider>().setSize({1, NAN, 1}); }, "BoxCollider: size is not finite"},
    };
    for (const Case& c : cases) {
        emptyScene();
        // Cleared for each case because the whole list of diagnostics is compared, not just its
        // last entry.
        recorder.clear();
        // The parent is there so that the report has to give the path 'Holder/Broken' and not the
        // bare name.
        SceneObject& holder = object("Holder", {0, 0, 0});
        SceneObject& broken = object("Broken", {0, 0, 0}, &holder);
        c.configure(broken);
        // Three frames with a single expected report: the problem is not repeated on each frame.
        frames(3);
        EXPECT_THAT(recorder.diagnostics(), ElementsAre("scene: 'Holder/Broken' " + std::string(c.problem) +
                                                        "; it takes no part in physics until that is mended"));
        EXPECT_FALSE(castDown({0, 5, 0}));
    }
}

TEST_F(SimulationTest, AMassBelowTheMinimumIsReportedOnceAndTheBodyStillFalls) {
    SceneObject& prop = crate("Prop", {0, 5, 0});
    // Bullet treats a mass of 0 as a static body, so the value cannot be passed on as it is if the
    // prop is to fall.
    prop.get<RigidBody>().setMass(0);
    frames(10);
    EXPECT_THAT(recorder.diagnostics(), ElementsAre(testing::HasSubstr("'Prop' RigidBody: mass must be at least 1e-07 (got 0")));
    EXPECT_LT(prop.position().y, 5);
}

}  // namespace
