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

/// Writes the same diagnostic and log line in each frame while `repeating`.
class Nagger : public Component {
public:
    bool repeating = true;
    void onFrame() override {
        if (!repeating) return;
        engine().diagnostic("Lid: no Animator");
        engine().log("tick");
    }
};

TEST_F(EventsTest, ADiagnosticRepeatedEveryFrameIsWrittenOnceAndItsCountWhenItStopsOrTheSceneEnds) {
    auto& nagger = emptyScene().createObject("Lid").add<Nagger>();
    frames(108);
    EXPECT_THAT(recorder.diagnostics(), ElementsAre("Lid: no Animator"));
    EXPECT_EQ(recorder.log().size(), 108u) << "the game log stays line for line";
    nagger.repeating = false;
    frames(1);
    EXPECT_THAT(recorder.diagnostics(), ElementsAre("Lid: no Animator", "Lid: no Animator (repeated 108 times)"));
    EXPECT_EQ(recorder.events.back().frame, 109) << "written at the end of the first frame without it";

    recorder.clear();
    nagger.repeating = true;
    frames(1);
    nagger.repeating = false;
    frames(2);
    EXPECT_THAT(recorder.diagnostics(), ElementsAre("Lid: no Animator")) << "once again later is a new line, without a count";

    recorder.clear();
    nagger.repeating = true;
    frames(3);
    emptyScene();
    EXPECT_THAT(recorder.diagnostics(), ElementsAre("Lid: no Animator", "Lid: no Animator (repeated 3 times)"));
}

TEST_F(EventsTest, EventsAreStampedWithTheFrameAndBothClocks) {
    emptyScene();
    engine.time().setScale(0.5f);
    frames(3);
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
    const int first = engine.events().subscribe([&](const EngineEvent& e) { heard.push_back("first " + e.subject); });
    engine.events().subscribe([&](const EngineEvent& e) { heard.push_back("second " + e.subject); });
    engine.log("a");
    engine.events().unsubscribe(first);
    engine.log("b");
    EXPECT_THAT(heard, ElementsAre("first a", "second a", "second b"));
    EXPECT_STREQ(eventKindName(EventKind::Diagnostic), "diagnostic");
}

}  // namespace
