#include <gtest/gtest.h>

#include "app/PlaythroughRunner.h"
#include "engine/media/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "support/EngineFixture.h"

namespace {

/// Logs "enter NAME" and "exit NAME" for every collider that passes through its trigger.
class Gate : public Component {
public:
    void onTriggerEnter(Collider& other) override { engine().log("enter " + other.object().name()); }
    void onTriggerExit(Collider& other) override { engine().log("exit " + other.object().name()); }
};

/// Remembers where the pointer went down.
class PressWatcher : public Component {
public:
    std::vector<ScreenPoint> presses;
    void onFrame() override {
        if (engine().pointer().pressedThisFrame()) presses.push_back(engine().pointer().position());
    }
};

class PlaythroughPhysicsTest : public EngineFixture {
protected:
    std::optional<ScriptFailure> run(const std::string& text) {
        script = parseScript(text, "t.play");
        PlaythroughRunner runner(engine, script);
        runner.useRegistry(registry);
        return runner.run();
    }

    /// A trigger volume one unit deep across the z axis at z = 5, and a walker at the origin.
    void corridor() {
        emptyScene();
        SceneObject& gate = scene().createObject("Gate");
        gate.setPosition({0, 0, 5});
        gate.add<BoxCollider>().setTrigger(true);
        gate.add<Gate>();
        auto& body = scene().createObject("Walker").add<BoxCollider>();
        body.setSize({0.5f, 0.5f, 0.5f});
        body.setCharacterBody(true);
    }

    Script script;
    ComponentRegistry registry = [] {
        ComponentRegistry physics;
        registerPhysicsComponents(physics);
        return physics;
    }();
};

TEST_F(PlaythroughPhysicsTest, AWalkFiresTheTriggersOnTheWayWhereAMoveJumpsThem) {
    corridor();
    EXPECT_FALSE(run("walk Walker 0 0 10 5\nframes 2\nexpect log enter Walker\nexpect log exit Walker"));
    corridor();
    auto failure = run("move Walker 0 0 10\nframes 5\nexpect nolog enter Walker");
    EXPECT_FALSE(failure) << failure->describe("t.play");
}

TEST_F(PlaythroughPhysicsTest, TapsTheCentreOfAnObjectsCollidersRatherThanItsPosition) {
    emptyScene();
    Camera& camera = scene().createObject("Camera").add<Camera>();
    auto& watcher = scene().createObject("Watcher").add<PressWatcher>();
    SceneObject& prop = scene().createObject("Prop");
    prop.setPosition({0, 0, 10});
    prop.add<BoxCollider>().setCenter({2, 1, 0});
    EXPECT_FALSE(run("frames 1\ntap Prop"));
    ScreenPoint expected = *camera.worldToScreen({2, 1, 10}, engine.screen());
    ASSERT_EQ(watcher.presses.size(), 1u);
    EXPECT_NEAR(watcher.presses[0].x, expected.x, 0.5f);
    EXPECT_NEAR(watcher.presses[0].y, expected.y, 0.5f);
    EXPECT_GT(watcher.presses[0].x, 700);
}

// A script sets fields as content does, through the components' setters, so physics sees the
// change at the next step: a collider's as well as a body's.
TEST_F(PlaythroughPhysicsTest, SetFieldsReachThePhysicsWorld) {
    emptyScene();
    scene().createObject("Floor").add<BoxCollider>();  // 1 wide, its top at 0.5
    auto crate = [&](const char* name, Vec3 at) -> SceneObject& {
        SceneObject& o = scene().createObject(name);
        o.setPosition(at);
        o.add<BoxCollider>();
        o.add<RigidBody>();
        return o;
    };
    SceneObject& landing = crate("Landing", {5, 2, 0});
    SceneObject& floating = crate("Floating", {-5, 5, 0});
    auto failure = run("frames 1\nset Floor BoxCollider size 20 1 20\nset Floating RigidBody isKinematic true\nframes 90");
    EXPECT_FALSE(failure) << failure->describe("t.play");
    EXPECT_NEAR(landing.position().y, 1.0f, 0.05f);
    EXPECT_NEAR(floating.position().y, 5.0f, 0.01f);
}

}  // namespace
