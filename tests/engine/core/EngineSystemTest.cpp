#include <gmock/gmock.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/EngineFixture.h"

using testing::ElementsAre;

namespace {

using Trace = std::vector<std::string>;

// Notes every call the engine makes to it, with the build index of the scene it was handed.
struct RecordingSystem : EngineSystem {
    RecordingSystem(std::string name, Trace& trace) : name_(std::move(name)), trace_(trace) {}
    void sceneReplaced() override { trace_.push_back(name_ + " replaced"); }
    void sceneBuilt(Scene& s) override { trace_.push_back(name_ + " built " + std::to_string(s.buildIndex())); }
    void fixedStep(Scene&, float dt) override { trace_.push_back(name_ + " step " + std::to_string(int(dt * 1000))); }
    void frame(Scene& s) override { trace_.push_back(name_ + " frame " + std::to_string(s.buildIndex())); }

private:
    std::string name_;
    Trace& trace_;
};

// Notes its hooks in the same trace; loads the next scene from its first frame hook.
struct HookRecorder : Component {
    explicit HookRecorder(Trace& trace) : trace_(trace) {}
    Routine nextFrameStep() {
        co_await nextFrame();
        trace_.push_back("routine");
    }
    void onCreate() override {
        trace_.push_back("create " + std::to_string(scene().buildIndex()));
        startRoutine(nextFrameStep());
    }
    void onStart() override { trace_.push_back("start"); }
    void onFrame() override {
        trace_.push_back("frame hook");
        engine().scenes().load(1);
    }
    void onTriggerEnter(Collider&) override { trace_.push_back("trigger enter"); }

private:
    Trace& trace_;
};

class EngineSystemTest : public EngineFixture {
protected:
    void SetUp() override {
        // Added in the opposite order of their places: the place decides, not the order of adding.
        engine.addSystem(std::make_unique<RecordingSystem>("after", trace), StepPlace::AfterPhysics);
        engine.addSystem(std::make_unique<RecordingSystem>("before", trace), StepPlace::BeforePhysics);
        engine.scenes().setBuildList({
            {"first", [this](Scene& s) {
                 // A trigger volume around a body, so the first physics step runs a trigger hook.
                 SceneObject& volume = s.createObject("Volume");
                 auto& box = volume.add<BoxCollider>();
                 box.setTrigger(true);
                 box.setSize({4, 4, 4});
                 volume.add<HookRecorder>(trace);
                 SceneObject& crate = s.createObject("Crate");
                 crate.add<RigidBody>().setUseGravity(false);
                 crate.add<BoxCollider>();
             }},
            {"second", [](Scene&) {}},
        });
    }
    Trace trace;
};

TEST_F(EngineSystemTest, SystemsAreCalledInTheDocumentedPlacesOfTheFrameAroundTheHooks) {
    engine.activate(0);
    EXPECT_THAT(trace, ElementsAre("before replaced", "after replaced", "before built 0", "after built 0", "create 0"));
    trace.clear();

    // 1/50 s: exactly one fixed step, then the scene load the frame hook asked for.
    engine.frame(0.02f);
    EXPECT_THAT(trace, ElementsAre("before step 20", "trigger enter", "after step 20", "start", "frame hook", "routine",
                                   "before frame 0", "after frame 0", "before replaced", "after replaced",
                                   "before built 1", "after built 1"));
    EXPECT_EQ(scene().buildIndex(), 1);
}

TEST_F(EngineSystemTest, AFrameWithoutScaledTimeHasNoFixedStepButStillReachesEverySystem) {
    engine.activate(1);
    engine.time().setScale(0);
    trace.clear();
    frames(2);
    EXPECT_THAT(trace, ElementsAre("before frame 1", "after frame 1", "before frame 1", "after frame 1"));
}

TEST_F(EngineSystemTest, PhysicsIsFoundAmongTheSystemsAndAMissingSystemIsNull) {
    EXPECT_EQ(engine.systems().find<PhysicsWorld>(), &engine.physics());
    struct UnusedSystem : EngineSystem {};
    EXPECT_EQ(engine.systems().find<UnusedSystem>(), nullptr);
    EXPECT_THROW(engine.systems().require<UnusedSystem>(), std::logic_error);
}

}  // namespace
