/*
 * Checks what the ad service records for each request and when a rewarded video's callback hears
 * its result. Off screen, the outcome is set beforehand through readiness and the rewarded end,
 * and the callback runs on the next frame. On screen, an advert stays up as a card until the test
 * closes or finishes it, and the result follows from that. The recorder keeps requests and
 * diagnostics in order, and ElementsAre compares the whole list, so an extra or missing entry
 * fails as well.
 */
#include <gmock/gmock.h>

#include <optional>

#include "support/EngineFixture.h"

using testing::ElementsAre;

namespace {

using AdServiceTest = EngineFixture;

TEST_F(AdServiceTest, ARepeatedInitialiseDoesNothingAndTheServiceSurvivesSceneLoads) {
    EXPECT_FALSE(engine.ads().initialized());
    engine.ads().initialize();
    emptyScene();
    frames(2);
    EXPECT_TRUE(engine.ads().initialized());
    engine.ads().initialize();
    // The second call leaves its own record, which shows it was noticed and that the state
    // outlived the scene load.
    EXPECT_THAT(recorder.ads(), ElementsAre("initialize:started", "initialize:already initialized"));
}

TEST_F(AdServiceTest, AnInterstitialIsShownOnlyWhenOneIsReadyAndEveryRequestIsRecorded) {
    // Nothing has been set yet, so this also shows that an interstitial is ready by default.
    engine.ads().showInterstitial();
    engine.ads().setInterstitialReady(false);
    engine.ads().showInterstitial();
    engine.ads().showInterstitial();
    EXPECT_THAT(recorder.ads(), ElementsAre("interstitial:shown", "interstitial:not ready", "interstitial:not ready"));
}

TEST_F(AdServiceTest, RewardedVideoReadinessIsAskedAndRecorded) {
    EXPECT_TRUE(engine.ads().isRewardedVideoReady());
    engine.ads().setRewardedReady(false);
    EXPECT_FALSE(engine.ads().isRewardedVideoReady());
    // Asking is what gets recorded; the setter between the two questions adds no entry.
    EXPECT_THAT(recorder.ads(), ElementsAre("rewarded-ready:true", "rewarded-ready:false"));
}

TEST_F(AdServiceTest, ARewardedVideoCallsItsCallbackOnceWithOneBoolAtTheStartOfTheNextFrame) {
    struct Case {
        bool ready;
        AdService::RewardedEnd end;
        bool result;
        std::string recorded;
    };
    using End = AdService::RewardedEnd;
    // In the last case the end is Watched but no video is ready: readiness decides first, and the
    // callback still gets its false.
    for (const Case& c : {Case{true, End::Watched, true, "rewarded:watched"}, Case{true, End::Skipped, false, "rewarded:skipped"},
                          Case{true, End::Failed, false, "rewarded:failed"}, Case{false, End::Watched, false, "rewarded:not ready"}}) {
        // The same service and recorder serve all the cases, so old entries must go before the
        // exact comparison below.
        recorder.clear();
        engine.ads().setRewardedReady(c.ready);
        engine.ads().setRewardedEnd(c.end);
        std::vector<std::pair<bool, std::int64_t>> calls;
        engine.ads().showRewardedVideo([&](bool watched) { calls.emplace_back(watched, engine.time().frame()); });
        EXPECT_TRUE(calls.empty()) << c.recorded << ": never inside the request";
        const std::int64_t requestedIn = engine.time().frame();
        // Delivery is due after one frame; the other two would expose a second call.
        frames(3);
        ASSERT_EQ(calls.size(), 1u) << c.recorded;
        EXPECT_EQ(calls[0].first, c.result) << c.recorded;
        EXPECT_EQ(calls[0].second, requestedIn + 1) << c.recorded;
        EXPECT_THAT(recorder.ads(), ElementsAre(c.recorded));
    }
}

TEST_F(AdServiceTest, ACallbackThatThrowsIsReportedAndTheOthersStillRun) {
    std::vector<bool> results;
    engine.ads().showRewardedVideo([](bool) { throw StepFailure("no active object named 'Hint'"); });
    // An int carries no message, so the diagnostic can only say "unknown error".
    engine.ads().showRewardedVideo([](bool) { throw 7; });
    engine.ads().showRewardedVideo([&](bool watched) { results.push_back(watched); });
    // A request without a callback is allowed and must add no diagnostic of its own.
    engine.ads().showRewardedVideo(nullptr);
    frames(1);
    EXPECT_THAT(results, ElementsAre(true));
    EXPECT_THAT(recorder.diagnostics(), ElementsAre("rewarded video callback failed: no active object named 'Hint'",
                                                    "rewarded video callback failed: unknown error"));
}

TEST_F(AdServiceTest, AVideoRequestedInsideACallbackIsDeliveredTheFrameAfter) {
    std::vector<std::int64_t> frameOf;
    engine.ads().showRewardedVideo([&](bool) {
        frameOf.push_back(engine.time().frame());
        // This request arrives while results are being delivered. It must wait for the next frame,
        // or a callback that always asks again would never let the frame end.
        engine.ads().showRewardedVideo([&](bool) { frameOf.push_back(engine.time().frame()); });
    });
    frames(3);
    EXPECT_THAT(frameOf, ElementsAre(1, 2));
}

TEST_F(AdServiceTest, OnAScreenAnAdvertStaysUpUntilThePlayerEndsItAndTheRewardFollowsThePlayer) {
    AdService& ads = engine.ads();
    ads.setOnScreen(true);
    std::vector<bool> results;
    auto remember = [&](bool watched) { results.push_back(watched); };
    // Both are requested at once; the interstitial came first and holds the video back until it is
    // closed.
    ads.showInterstitial();
    ads.showRewardedVideo(remember);
    EXPECT_EQ(ads.shown(), AdService::Card::Interstitial);
    EXPECT_FALSE(ads.finishRewardedVideo());  // the interstitial is in front
    EXPECT_TRUE(ads.closeShown());
    frames(3);
    EXPECT_EQ(ads.shown(), AdService::Card::RewardedVideo);
    EXPECT_TRUE(results.empty());  // the video plays on for as long as the player watches
    // Finishing counts as watched and gives true, while closing the next video early gives false.
    // Both results wait for the frame below.
    EXPECT_TRUE(ads.finishRewardedVideo());
    ads.showRewardedVideo(remember);
    EXPECT_TRUE(ads.closeShown());
    // Nothing is up any more, so there is nothing to close and the call says so.
    EXPECT_FALSE(ads.closeShown());
    frames(1);
    EXPECT_THAT(results, ElementsAre(true, false));
    // One interstitial and two videos.
    EXPECT_EQ(ads.cardsShown(), 3);

    // What is not shown is no card: nothing ready, or a video that fails to play.
    ads.setInterstitialReady(false);
    ads.showInterstitial();
    // The video is still ready here, but one set to fail puts up no card; its callback gets false
    // on the next frame, as it would off screen.
    ads.setRewardedEnd(AdService::RewardedEnd::Failed);
    ads.showRewardedVideo(remember);
    EXPECT_EQ(ads.shown(), AdService::Card::None);
    frames(1);
    EXPECT_THAT(results, ElementsAre(true, false, false));
    // A video on screen leaves two entries, one when it is requested and one when it ends, while a
    // failed one leaves a single entry.
    EXPECT_THAT(recorder.ads(), ElementsAre("interstitial:shown", "rewarded:on screen", "interstitial-closed:closed",
                                            "rewarded-closed:watched", "rewarded:on screen", "rewarded-closed:closed early",
                                            "interstitial:not ready", "rewarded:failed"));
}

}  // namespace
