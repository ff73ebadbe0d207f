/*
 * Builds small scenes out of boxes, lets the engine make a navigation mesh from them, and checks
 * the paths found and the agents that walk them. Geometry has to be in place while the scene is
 * activated, as the mesh is read straight afterwards; agents are added later to the live scene.
 * Some tests ask the mesh for a path directly, others run frames until an agent stops and compare
 * where it stands. Scenes that yield no mesh are covered too, with the diagnostics they leave.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/WalkableSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "support/EngineFixture.h"

namespace {
// Leaves height out, because agents stand 1 above the floor and the mesh itself may lie slightly
// above it.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct Box {
    std::string name;
    Vec3 centre, size;
    bool walkable;
};

// Counts the trigger volumes its object enters.
struct EnterCounter : Component {
    int enters = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
};
}  // namespace

/// A 20 x 20 floor with its top at y = 0 and whatever boxes a test adds; agents stand 1 above it.
/// The mesh lies up to a voxel (1/12) above the floor, so heights are compared loosely.
class NavigationTest : public EngineFixture {
protected:
    // Extra boxes go in beside the floor. One that is not walkable still gets a collider, so it
    // can stand in the way without being walked on.
    void build(std::vector<Box> extra = {}) {
        std::vector<Box> boxes{{"Floor", {0, -0.5f, 0}, {20, 1, 20}, true}};
        boxes.insert(boxes.end(), extra.begin(), extra.end());
        engine.activate([&](Scene& s) {
            for (const Box& b : boxes) {
                SceneObject& o = s.createObject(b.name);
                o.setPosition(b.centre);
                o.add<BoxCollider>().setSize(b.size);
                if (b.walkable) o.add<WalkableSurface>();
            }
            // Runs inside the activation, so what it makes can shape the mesh. A test has to set
            // it before calling build.
            if (builder) builder(s);
        });
    }
    NavAgent& agent(Vec3 at, float stoppingDistance = 0) {
        SceneObject& o = scene().createObject("Agent");
        o.setPosition(at);
        NavAgent& a = o.add<NavAgent>();
        // Matches the agents' start height of y = 1, so their feet are on the floor's top at 0.
        a.baseOffset = 1;
        a.stoppingDistance = stoppingDistance;
        return a;
    }
    // Needs a mesh to exist; tests that expect none compare the pointer instead.
    const NavMesh& mesh() { return *engine.navigation().mesh(); }
    /// Runs frames while the agent walks (at most `seconds`), checking each frame that it stands on the mesh.
    void walkOut(NavAgent& a, double seconds = 20) {
        // Counts 60 frames to the second, so the default of 20 s allows 1200 frames before it
        // gives up on an agent that is still walking.
        for (int i = 0; i < seconds * 60 && a.walking(); ++i) {
            frames(1);
            Vec3 feet = a.object().position() - Vec3{0, 1, 0};
            auto onMesh = mesh().nearestPoint(feet);
            // A fatal failure here ends only this helper. The calling test goes on, so its own
            // checks still run afterwards.
            ASSERT_TRUE(onMesh);
            ASSERT_LT(flatDistance(*onMesh, feet), 1e-3f) << "left the mesh at frame " << i;
        }
    }
    std::function<void(Scene&)> builder;
};

TEST_F(NavigationTest, AnAgentWalksToAReachableDestinationAndStopsWithinItsStoppingDistance) {
    build();
    for (float stopping : {0.0f, 1.5f}) {
        NavAgent& a = agent({-6, 1, -6}, stopping);
        ASSERT_TRUE(a.setDestination({6, 1, 5}));
        walkOut(a);
        EXPECT_FALSE(a.walking());
        float left = flatDistance(a.object().position(), {6, 1, 5});
        EXPECT_LE(left, stopping + 0.05f) << "stopping distance " << stopping;
        // Holds the agent to its stopping distance from the other side: with 1.5 it must not walk
        // on to the point itself. With 0 only the upper bound says anything.
        EXPECT_GE(left, stopping - 0.05f) << "stopping distance " << stopping;
        EXPECT_NEAR(a.object().position().y, 1, 0.1f);
        // The frame lets the destroyed agent leave the scene before the next one starts from the
        // same place.
        a.object().destroy();
        frames(1);
    }
}

TEST_F(NavigationTest, AWayAroundAWallIsFoundAndWalkedWithoutCrossingIt) {
    // A wall across the floor at z = 0 from x = -10 to x = 6: the way goes round its east end.
    build({{"Wall", {-2, 1.5f, 0}, {16, 3, 0.5f}, false}});
    auto path = mesh().findPath({-6, 0, -5}, {-6, 0, 5});
    EXPECT_TRUE(path.complete);
    // A path's corners include its end but not its start, so a straight way has one. Going round
    // the wall's end takes two turns and then the destination.
    EXPECT_GE(path.corners.size(), 3u);

    NavAgent& a = agent({-6, 1, -5});
    a.setDestination({-6, 1, 5});
    Vec3 before = a.object().position();
    for (int i = 0; i < 60 * 20 && a.walking(); ++i) {
        frames(1);
        Vec3 now = a.object().position();
        // Crossing z = 0 is allowed only past the wall's end (and its agent radius).
        if ((before.z < 0) != (now.z < 0)) EXPECT_GT(now.x, 6.4f);
        before = now;
    }
    // Without this, an agent that never set out would pass, as it would never cross z = 0.
    EXPECT_LT(flatDistance(a.object().position(), {-6, 1, 5}), 0.05f);
}

TEST_F(NavigationTest, ADestinationOffTheMeshOrOutOfReachEndsAtTheNearestReachablePoint) {
    // A separate platform beyond a gap: walkable, but no way leads there.
    build({{"Island", {0, -0.5f, 20}, {6, 1, 6}, true}});
    struct Case {
        Vec3 target;
        Vec3 expectedEnd;
    };
    // The floor ends at 10 and the mesh stops an agent radius short of that, at 9.5. The second
    // target lies on the island, which has mesh of its own, so the nearest point to it would be
    // there; the nearest reachable one is at the floor's edge.
    for (Case c : {Case{{30, 1, 0}, {9.5f, 0, 0}}, Case{{0, 1, 20}, {0, 0, 9.5f}}}) {
        NavAgent& a = agent({0, 1, 0});
        a.setDestination(c.target);
        // The destination reads back as the replacement point straight after it is set, before the
        // agent has moved.
        EXPECT_LT(flatDistance(a.destination(), c.expectedEnd), 0.25f);
        walkOut(a);
        EXPECT_LT(flatDistance(a.object().position(), c.expectedEnd), 0.25f);
        a.object().destroy();
        frames(1);
    }
    EXPECT_FALSE(mesh().findPath({0, 0, 0}, {0, 0, 20}).complete);
}

TEST_F(NavigationTest, AgentsStandStillAtTimeScaleZeroAndTurnToFaceTheirMotion) {
    build();
    NavAgent& a = agent({0, 1, 0});
    // Zero does not stop the turning: the agent is still expected to face +x fully once it has
    // walked for 30 frames.
    a.angularSpeed = 0;
    a.setDestination({8, 1, 0});
    engine.time().setScale(0);
    frames(30);
    // Compared exactly, since even a tiny drift would mean that movement ignores the time scale.
    EXPECT_EQ(a.object().position(), (Vec3{0, 1, 0}));
    engine.time().setScale(1);
    frames(30);
    EXPECT_GT(a.object().position().x, 1);
    EXPECT_NEAR(a.object().forward().x, 1, 1e-3f);
    EXPECT_NEAR(a.velocity().x, a.speed, 1e-3f);
}

TEST_F(NavigationTest, AnAgentWithAKinematicBodyRaisesTheTriggersItWalksInto) {
    build();
    SceneObject& volume = scene().createObject("Volume");
    volume.setPosition({4, 1, 0});
    volume.add<BoxCollider>().setTrigger(true);
    NavAgent& a = agent({0, 1, 0});
    a.object().add<RigidBody>().setKinematic(true);
    // The agent needs a collider of its own for the overlap with the volume at x = 4, which lies
    // on its way to x = 8.
    a.object().add<BoxCollider>();
    auto& counter = a.object().add<EnterCounter>();
    a.setDestination({8, 1, 0});
    step(4);
    // One entry for the whole pass, not one for each frame spent inside.
    EXPECT_EQ(counter.enters, 1);
}

TEST_F(NavigationTest, ObjectsWithBodiesAndTriggersNeitherCarveNorCarry) {
    // A dynamic crate and a trigger in the middle of the floor leave the straight way free.
    builder = [](Scene& s) {
        SceneObject& crate = s.createObject("Crate");
        crate.add<RigidBody>();
        // Left at the origin, the crate spans x = -1.5 to 1.5, right across the way from -6 to 6.
        // If it carved the mesh, the path would need corners to get round it.
        crate.add<BoxCollider>().setSize({3, 3, 3});
        SceneObject& trigger = s.createObject("Volume");
        trigger.setPosition({0, 0, 4});
        trigger.add<BoxCollider>().setTrigger(true);
    };
    build();
    auto path = mesh().findPath({-6, 0, 0}, {6, 0, 0});
    ASSERT_TRUE(path.complete);
    // The only corner is the destination, so the way is straight.
    EXPECT_EQ(path.corners.size(), 1u);
}

TEST_F(NavigationTest, WalkableLayersAndSettingsComeFromTheScene) {
    builder = [](Scene& s) {
        auto& settings = s.createObject("Navigation").add<NavMeshSettings>();
        // The mask has one bit for each layer, and this is the bit of layer 8. The ledge has no
        // WalkableSurface, so its layer alone makes it walkable.
        settings.walkableLayers = 1 << 8;
        // Out of range on purpose: the value is replaced by 0.5 and reported, and the mesh is
        // still built.
        settings.agentRadius = -1;
        SceneObject& ledge = s.createObject("Ledge");
        ledge.setLayer(8);
        ledge.setPosition({30, -0.5f, 0});
        ledge.add<BoxCollider>().setSize({6, 1, 6});
    };
    build();
    EXPECT_EQ(mesh().settings().agentRadius, 0.5f);
    EXPECT_EQ(recorder.diagnostics(), (std::vector<std::string>{
                                          "navigation: field 'agentRadius' of NavMeshSettings on Navigation is "
                                          "-1.000000, outside 0.000000..10000.000000; 0.500000 is used"}));
    auto onLedge = mesh().nearestPoint({30, 0, 0});
    ASSERT_TRUE(onLedge);
    // The ledge spans x = 27 to 33. Had it been left out, the nearest point would be on the floor,
    // some 20 units away.
    EXPECT_LT(flatDistance(*onLedge, {30, 0, 0}), 1e-3f);
}

TEST_F(NavigationTest, ASceneWithoutWalkableGeometryHasNoMeshAndItsAgentsStay) {
    engine.activate([](Scene& s) { s.createObject("Wall").add<BoxCollider>(); });
    EXPECT_EQ(engine.navigation().mesh(), nullptr);
    NavAgent& a = agent({0, 1, 0});
    EXPECT_FALSE(a.setDestination({5, 1, 0}));
    // Asked twice on purpose: both calls fail, but only one diagnostic is expected below.
    EXPECT_FALSE(a.setDestination({5, 1, 0}));
    frames(10);
    EXPECT_EQ(a.object().position(), (Vec3{0, 1, 0}));
    EXPECT_EQ(recorder.diagnostics(),
              (std::vector<std::string>{"navigation: agent Agent has no navigation mesh to walk on"}));
}

TEST_F(NavigationTest, AWalkableSpaceTooLargeForItsCellsGetsNoMeshRatherThanGigabytes) {
    // A million units across at the default cell of a sixth of a unit: 3.6e13 cells.
    engine.activate([](Scene& s) {
        SceneObject& floor = s.createObject("Floor");
        // The size comes from the object's scale, so the limit has to be checked on the scaled box
        // and not on the collider's own size.
        floor.setLocalScale({1e6f, 1, 1e6f});
        floor.add<BoxCollider>();
        floor.add<WalkableSurface>();
    });
    EXPECT_EQ(engine.navigation().mesh(), nullptr);
    // Fatal, because the next line reads the first entry and needs it to exist.
    ASSERT_EQ(recorder.diagnostics().size(), 1u);
    EXPECT_NE(recorder.diagnostics()[0].find("spans more than 4194304 cells"), std::string::npos) << recorder.diagnostics()[0];
}

TEST_F(NavigationTest, AnAgentMovedByCodeWalksOnFromWhereItWasPut) {
    build();
    NavAgent& a = agent({-8, 1, 0});
    a.setDestination({8, 1, 0});
    frames(10);
    // Moved off its straight way along z = 0 without a new destination. From here 10 units remain,
    // 8 along x and 6 along z, and the old path no longer fits.
    a.object().setPosition({0, 1, 6});
    walkOut(a);
    EXPECT_LT(flatDistance(a.object().position(), {8, 1, 0}), 0.05f);
}
