/*
 * Drives whole frames through the engine and reads the order of their phases from the event log.
 * One component leaves a line in the ad callback, the start hook, the frame hook and a routine,
 * then asks for another scene, whose own component logs its arrival. The other tests set the time
 * scale and compare the scaled clock with the unscaled one, including scales that are unusable or
 * enormous.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "support/EngineFixture.h"

using testing::ElementsAre;

namespace {

// Writes one log line in each phase of a frame that it can reach.
struct Conductor : Component {
    void note(const std::string& line) { engine().log(line + "@" + std::to_string(engine().time().frame())); }
    // Started while the scene is built, this runs up to its wait at once and resumes in frame 1
    // after the frame hooks. It still counts 2 objects although the frame hook has destroyed the
    // crate: a destroyed object stays in the count until later.
    Routine afterFrameHooks() {
        co_await nextFrame();
        note("routine sees " + std::to_string(scene().objectCount()) + " objects");
    }
    void onCreate() override {
        startRoutine(afterFrameHooks());
        engine().ads().showRewardedVideo([this](bool watched) { note(watched ? "ad callback" : "no ad"); });
    }
    void onStart() override { note("start"); }
    void onFrame() override {
        note("frame");
        scene().require("Crate").destroy();
        // The load is only a request: the next line still reads build index 0, and the new scene
        // comes after the routines.
        engine().scenes().load(1);
        note("still in scene " + std::to_string(scene().buildIndex()));
    }
};

struct Arrival : Component {
    void onCreate() override { engine().log("arrived in scene " + std::to_string(scene().buildIndex())); }
};

using FrameTest = EngineFixture;

TEST_F(FrameTest, AFrameRunsItsPhasesInOrderAndReplacesTheSceneLast) {
    engine.scenes().setBuildList({
        {"first", [](Scene& s) {
             s.createObject("Crate");
             s.createObject("Conductor").add<Conductor>();
         }},
        {"second", [](Scene& s) { s.createObject("Arrival").add<Arrival>(); }},
    });
    engine.activate(0);
    // Removes the events of the first activation, so the trace holds frame 1 alone.
    recorder.clear();
    frames(1);
    std::vector<std::string> trace;
    // Keeps only log lines and scene activations, because other kinds of event would break the
    // exact list below.
    for (const EngineEvent& e : recorder.events)
        if (e.kind == EventKind::Log || e.kind == EventKind::SceneActivated)
            trace.push_back((e.kind == EventKind::SceneActivated ? "scene " : "") + e.subject);
    EXPECT_THAT(trace, ElementsAre("ad callback@1", "start@1", "frame@1", "still in scene 0@1",
                                   "routine sees 2 objects@1", "scene 1", "arrived in scene 1"));
    EXPECT_EQ(scene().buildIndex(), 1);
}

TEST_F(FrameTest, TheScaledDeltaIsTheFrameDeltaTimesTheTimeScale) {
    emptyScene();
    for (float scale : {1.0f, 0.5f, 2.0f, 0.0f}) {
        engine.time().setScale(scale);
        const double scaledBefore = engine.time().scaledTime();
        const double unscaledBefore = engine.time().unscaledTime();
        // Sixty frames are one unscaled second, so the scaled clock must advance by exactly the
        // scale, within rounding: 0.5 s at scale 0.5.
        frames(60);
        EXPECT_FLOAT_EQ(engine.time().delta(), kFrame * scale) << scale;
        EXPECT_FLOAT_EQ(engine.time().unscaledDelta(), kFrame) << scale;
        EXPECT_NEAR(engine.time().scaledTime() - scaledBefore, scale, 1e-5) << scale;
        EXPECT_NEAR(engine.time().unscaledTime() - unscaledBefore, 1.0, 1e-5) << scale;
    }
}

TEST_F(FrameTest, ATimeScaleThatIsNotAFiniteNonNegativeNumberCountsAsZero) {
    for (float bad : {-1.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        // Back to 1 first; otherwise the zero left by the previous value would hide a setter that
        // ignored this one.
        engine.time().setScale(1);
        engine.time().setScale(bad);
        EXPECT_EQ(engine.time().scale(), 0.0f) << bad;
        frames(1);
        EXPECT_EQ(engine.time().delta(), 0.0f) << bad;
    }
}

TEST_F(FrameTest, AHugeTimeScaleStillLetsTheFrameEnd) {
    emptyScene();
    // One frame now spans about 5.7e36 scaled seconds. Running every 1/50 s step in it would never
    // finish, so the number of steps must be bounded.
    engine.time().setScale(std::numeric_limits<float>::max());
    frames(2);
    EXPECT_EQ(engine.time().frame(), 2);
}

TEST_F(FrameTest, TheTimeScaleIsReportedAndSurvivesASceneLoad) {
    engine.scenes().setBuildList({{"menu", [](Scene&) {}}});
    engine.time().setScale(0.5f);
    engine.scenes().load(0);
    frames(1);
    EXPECT_EQ(scene().buildIndex(), 0);
    EXPECT_EQ(engine.time().scale(), 0.5f);
    // The scale was set before the load was requested, so its report is the first event.
    EXPECT_EQ(recorder.events.front().value, "0.5");
    EXPECT_EQ(recorder.events.front().kind, EventKind::TimeScale);
}

}  // namespace
