/*
 * Sends lines through the engine's log, warning and diagnostic channels and reads back what
 * listeners received. A component repeats one diagnostic from its frame hook, so the tests can
 * follow how a run of equal lines becomes one line at its start and one with a count at its end.
 * Game log lines are not folded. The remaining tests cover the frame number and clock values
 * stamped on an event and the order in which listeners are called.
 */
#include <gmock/gmock.h>

#include "support/EngineFixture.h"

using testing::ElementsAre;

namespace {

using EventsTest = EngineFixture;

TEST_F(EventsTest, TheGameLogWarningsAndDiagnosticsAreSeparateChannels) {
    engine.log("compleet");
    engine.warn("Warning: Window must not be rotated around x and z!");
    engine.diagnostic("scene 9 could not be loaded");
    engine.log("open");
    EXPECT_THAT(recorder.log(), ElementsAre("compleet", "open"));
    EXPECT_THAT(recorder.subjects(EventKind::Warning), ElementsAre("Warning: Window must not be rotated around x and z!"));
    EXPECT_THAT(recorder.diagnostics(), ElementsAre("scene 9 could not be loaded"));
}

/// Writes the same diagnostic and log line in every `every`th frame while `repeating`.
class Nagger : public Component {
public:
    bool repeating = true;
    int every = 1;
    void onFrame() override {
        // While not repeating, the || stops before the increment, so frame_ counts only repeating
        // frames. With every = 3 the lines come on counts 3, 6, 9 and so on.
        if (!repeating || ++frame_ % every != 0) return;
        engine().diagnostic("Lid: no Animator");
        engine().log("tick");
    }

private:
    int frame_ = 0;
};

TEST_F(EventsTest, ARepeatedDiagnosticIsWrittenOnceAndItsCountWhenItHasBeenQuietAWhileOrTheSceneEnds) {
    auto& nagger = emptyScene().createObject("Lid").add<Nagger>();
    frames(108);
    EXPECT_THAT(recorder.diagnostics(), ElementsAre("Lid: no Animator"));
    EXPECT_EQ(recorder.log().size(), 108u) << "the game log stays line for line";
    nagger.repeating = false;
    // The run is still open after 25 quiet frames and closed by the 35th, so the quiet limit lies
    // between them.
    frames(25);
    EXPECT_THAT(recorder.diagnostics(), ElementsAre("Lid: no Animator")) << "a short quiet still folds";
    frames(10);
    EXPECT_THAT(recorder.diagnostics(), ElementsAre("Lid: no Animator", "Lid: no Animator (repeated 108 times)"));

    recorder.clear();
    nagger.repeating = true;
    frames(1);
    nagger.repeating = false;
    // Forty quiet frames are enough to close a run, but a run of one line has nothing to count.
    frames(40);
    EXPECT_THAT(recorder.diagnostics(), ElementsAre("Lid: no Animator")) << "once again later is a new line, without a count";

    recorder.clear();
    nagger.repeating = true;
    frames(3);
    // Replacing the scene closes the run at once, with no quiet time before it.
    emptyScene();
    EXPECT_THAT(recorder.diagnostics(), ElementsAre("Lid: no Animator", "Lid: no Animator (repeated 3 times)"));
}

// A fault of every physics step comes in some frames and not in others (steps of 1/50 s in frames
// of 1/60 s, or a window drawing faster than the steps): it is still one fold.
TEST_F(EventsTest, ADiagnosticOfEveryFewFramesFoldsAcrossTheFramesWithoutIt) {
    auto& nagger = emptyScene().createObject("Lid").add<Nagger>();
    nagger.every = 3;
    // 540 frames at every third one make 180 lines, and the count includes the first line, already
    // written. The two silent frames between them are too short to close the run.
    frames(540);
    nagger.repeating = false;
    frames(60);
    EXPECT_THAT(recorder.diagnostics(), ElementsAre("Lid: no Animator", "Lid: no Animator (repeated 180 times)"));
}

TEST_F(EventsTest, EventsAreStampedWithTheFrameAndBothClocks) {
    emptyScene();
    engine.time().setScale(0.5f);
    frames(3);
    // Drops what was recorded during the setup, so the log line is the only event left.
    recorder.clear();
    engine.log("Opened");
    ASSERT_EQ(recorder.events.size(), 1u);
    const EngineEvent& e = recorder.events.front();
    EXPECT_EQ(e.frame, 3);
    EXPECT_NEAR(e.unscaledTime, 3 * kFrame, 1e-6);
    EXPECT_NEAR(e.scaledTime, 1.5 * kFrame, 1e-6);
}

TEST_F(EventsTest, ListenersHearEventsInSubscriptionOrderUntilTheyUnsubscribe) {
    std::vector<std::string> heard;
    // The returned number is the handle that unsubscribe takes later.
    const int first = engine.events().subscribe([&](const EngineEvent& e) { heard.push_back("first " + e.subject); });
    engine.events().subscribe([&](const EngineEvent& e) { heard.push_back("second " + e.subject); });
    engine.log("a");
    engine.events().unsubscribe(first);
    engine.log("b");
    EXPECT_THAT(heard, ElementsAre("first a", "second a", "second b"));
    EXPECT_STREQ(eventKindName(EventKind::Diagnostic), "diagnostic");
}

}  // namespace
