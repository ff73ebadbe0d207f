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
