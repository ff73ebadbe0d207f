/*
 * Drives the scene loader frame by frame and checks when a requested scene takes over, and what
 * happens when it cannot. Every scene in the fixture's build list holds a SceneProbe that logs its
 * creation and can act from inside a frame, so the order of log lines shows whether a swap waited
 * for the frame to end. The fixture activates scene 0 and clears the recorder, which leaves each
 * test with only the effects of its own calls. A test then requests a plain or background load,
 * advances frames, and compares the log, the activation events and the diagnostics.
 */
#include <gmock/gmock.h>

#include "support/EngineFixture.h"

using testing::ElementsAre;

namespace {

// Writes "<line> in <scene>" and can act from its frame hook once.
struct SceneProbe : Component {
    std::function<void(SceneProbe&)> onNextFrame;
    // The index comes from the probe's own scene, so a line tells which scene spoke even around a
    // swap.
    void say(const std::string& line) { engine().log(line + " in " + std::to_string(scene().buildIndex())); }
    void onCreate() override { say("created"); }
    void onFrame() override {
        // The hook is emptied before the action runs, so it fires once, and an action may set a
        // new hook without having it wiped afterwards.
        if (auto act = std::exchange(onNextFrame, nullptr)) act(*this);
    }
};

class SceneLoaderTest : public EngineFixture {
protected:
    SceneLoaderTest() {
        auto probeScene = [](Scene& s) { s.createObject("Probe").add<SceneProbe>(); };
        engine.scenes().setBuildList({{"loading.json", probeScene}, {"menu.json", probeScene}, {"level1.json", probeScene}});
        // Activating scene 0 creates its probe, which logs "created in 0"; clearing the recorder
        // afterwards keeps that line out of the tests' exact comparisons.
        engine.activate(0);
        recorder.clear();
    }
    SceneProbe& probe() { return scene().require("Probe").get<SceneProbe>(); }
    SceneLoader& loader() { return engine.scenes(); }
    std::vector<std::string> sceneEvents() const {
        std::vector<std::string> out;
        for (const EngineEvent& e : recorder.events)
            if (e.kind == EventKind::SceneActivated) out.push_back(e.subject + " " + e.detail);
        return out;
    }
};

TEST_F(SceneLoaderTest, APlainLoadReplacesTheSceneAfterTheCurrentFrame) {
    // The load is requested in mid-frame. The caller still finishes in scene 0 before scene 2 is
    // created, so code after load() can rely on its own scene.
    probe().onNextFrame = [](SceneProbe& p) {
        p.engine().scenes().load(2);
        p.say("rest of the operation");
    };
    frames(1);
    EXPECT_THAT(recorder.log(), ElementsAre("rest of the operation in 0", "created in 2"));
    EXPECT_THAT(sceneEvents(), ElementsAre("2 level1.json"));
    EXPECT_EQ(scene().buildIndex(), 2);
}

TEST_F(SceneLoaderTest, ReloadingTheCurrentIndexBuildsAFreshScene) {
    Scene* before = &scene();
    loader().load(0);
    frames(1);
    EXPECT_NE(&scene(), before);
    EXPECT_THAT(recorder.log(), ElementsAre("created in 0"));
}

TEST_F(SceneLoaderTest, ARequestOutsideTheBuildListIsRefusedAndTheCurrentSceneStays) {
    // With three entries the valid range is 0..2: -1 lies just below it, 3 just past it and 1000
    // far outside.
    for (int index : {-1, 3, 1000}) {
        recorder.clear();
        Scene* before = &scene();
        EXPECT_FALSE(loader().load(index));
        EXPECT_EQ(loader().loadInBackground(index), nullptr);
        // A request that had been queued despite the refusal would show up within these frames.
        frames(3);
        EXPECT_EQ(&scene(), before);
        const std::string why = "refused: build index " + std::to_string(index) +
                                " is outside the build list (0..2); the current scene stays";
        EXPECT_THAT(recorder.diagnostics(), ElementsAre("scene load " + why, "background scene load " + why));
    }
}

TEST_F(SceneLoaderTest, ActivatingAnIndexOutsideTheBuildListNamesItAndKeepsTheScene) {
    Scene* before = &scene();
    // Direct activation throws, whereas the two load calls above answer with false or null and a
    // diagnostic.
    try {
        engine.activate(3);
        ADD_FAILURE() << "expected a refusal";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "build index 3 is outside the build list (0..2)");
    }
    EXPECT_EQ(&scene(), before);
}

TEST_F(SceneLoaderTest, AHeldBackBackgroundLoadStopsAtNineTenthsUntilActivationIsAllowed) {
    std::shared_ptr<BackgroundLoad> load = loader().loadInBackground(1);
    ASSERT_TRUE(load);
    // The hold has to be set before frames run, since a load left alone activates in its second
    // frame.
    load->allowActivation(false);
    EXPECT_EQ(load->progress(), 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    frames(500);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(scene().buildIndex(), 0);

    // Permission is given inside a frame, and the swap still waits for the hooks: "allowed in 0"
    // comes before "created in 1" within the same frame. The lambda holds its own share of the
    // load.
    probe().onNextFrame = [load](SceneProbe& p) {
        load->allowActivation(true);
        p.say("allowed");
    };
    frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_THAT(recorder.log(), ElementsAre("allowed in 0", "created in 1"));
    EXPECT_THAT(sceneEvents(), ElementsAre("1 menu.json"));
}

TEST_F(SceneLoaderTest, ABackgroundLoadThatIsNotHeldBackActivatesOnceItIsLoaded) {
    std::shared_ptr<BackgroundLoad> load = loader().loadInBackground(1);
    // The first frame only finishes loading; the second activates. A plain load needs one frame.
    frames(1);
    EXPECT_EQ(scene().buildIndex(), 0);
    frames(1);
    EXPECT_EQ(scene().buildIndex(), 1);
    EXPECT_TRUE(load->isDone());
}

TEST_F(SceneLoaderTest, APlainLoadWinsOverABackgroundLoadAndDropsIt) {
    std::shared_ptr<BackgroundLoad> held = loader().loadInBackground(1);
    held->allowActivation(false);
    frames(1);
    loader().load(2);
    frames(1);
    EXPECT_EQ(scene().buildIndex(), 2);
    // The handle outlives the dropped load, so allowing activation late must have no effect, and
    // isDone() stays false.
    held->allowActivation(true);
    frames(3);
    EXPECT_EQ(scene().buildIndex(), 2) << "the loads of a replaced scene are gone";
    EXPECT_FALSE(held->isDone());
}

TEST_F(SceneLoaderTest, ASceneThatFailsToBuildIsReportedOnceAndTheCurrentSceneStays) {
    loader().setBuildList({{"loading.json", [](Scene& s) { s.createObject("Probe").add<SceneProbe>(); }},
                           {"broken.json", [](Scene& s) {
                                // The object is added before the throw, yet the log must stay
                                // empty: onCreate may not run until the whole scene has been
                                // built.
                                s.createObject("Half").add<SceneProbe>();
                                throw std::runtime_error("broken.json: object 'Door': unknown component 'Dor'");
                            }}});
    Scene* before = &scene();
    // The plain and the background request fail with the same text, which is expected as one full
    // line and one line with a count.
    loader().load(1);
    frames(2);
    loader().loadInBackground(1);
    frames(5);
    step(1);
    EXPECT_EQ(&scene(), before);
    const std::string line =
        "scene 1 could not be loaded: broken.json: object 'Door': unknown component 'Dor'; the current scene stays";
    EXPECT_THAT(recorder.diagnostics(), ElementsAre(line, line + " (repeated 2 times)"));
    EXPECT_TRUE(recorder.log().empty()) << "nothing of the broken scene was created";
}

TEST_F(SceneLoaderTest, ProcessWideStateSurvivesASceneLoad) {
    // Scale 0 also shows that a load completes while game time stands still.
    engine.time().setScale(0);
    engine.store().setInt("buttonlock1", 3);
    engine.ads().initialize();
    loader().load(2);
    frames(1);
    EXPECT_EQ(scene().buildIndex(), 2);
    EXPECT_EQ(engine.time().scale(), 0.0f);
    EXPECT_EQ(engine.store().getInt("buttonlock1"), 3);
    EXPECT_TRUE(engine.ads().initialized());
}

}  // namespace
