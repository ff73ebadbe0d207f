/*
 * Runs the path from loading screen to menu to first level and back, and times it against the real
 * clock. The loading bar fills at a fixed rate, waits at 0.9 and gives way to the menu, while the
 * advert and scene events are checked for their order. Time scale is shared by all scenes and
 * survives a scene change, so several tests set it or leave it at 0 on purpose.
 */
#include "support/GameFixture.h"

namespace {

class SceneFlow : public GameFixture {
protected:
    void SetUp() override { useBuildList(); }

    /// Runs frames until the current scene is `index`; returns the real time that took.
    double realSecondsUntilScene(int index, double limit = 60) {
        // Unscaled time still runs at scale 0, where scaled time would never reach the limit and
        // the loop could hang.
        double start = engine.time().unscaledTime();
        while (scene().buildIndex() != index && engine.time().unscaledTime() - start < limit) frames(1);
        return engine.time().unscaledTime() - start;
    }
};

TEST_F(SceneFlow, MenuAppearsOnlyOnceTheBarIsFullAtEveryTimeScale) {
    struct Case {
        float timeScale;
        double realSeconds;
    };
    // At scale 1 the bar needs 0.9 / 0.125 = 7.2 s; half speed doubles that to 14.4 and double
    // speed halves it to 3.6. Scale 0 takes 7.2 as well, so a stopped clock does not stop the
    // loading screen.
    for (Case c : {Case{1, 7.2}, Case{0.5f, 14.4}, Case{0, 7.2}, Case{2, 3.6}}) {
        SCOPED_TRACE(c.timeScale);
        engine.time().setScale(c.timeScale);
        startAt(0);
        double took = realSecondsUntilScene(1);
        EXPECT_GE(took, c.realSeconds - 1e-6);
        EXPECT_LT(took, c.realSeconds + 3 * kFrame);
    }
}

TEST_F(SceneFlow, BarRisesSteadilyAndShowsFullWhenTheMenuReplacesTheLoadingScreen) {
    float barWhenReplaced = -1;
    // Keeps a copy of the real menu entry, so the wrapper below can sample the bar and then build
    // the same menu.
    auto menu = engine.scenes().entry(1);
    engine.scenes().setBuildList({engine.scenes().entry(0), {"menu", [&](Scene& s) {
                                      // Built while the loading screen is still the current scene.
                                      barWhenReplaced = engine.scene().require("Bar").get<Slider>().value();
                                      menu.build(s);
                                  }}});
    startAt(0);
    auto* bar = &scene().require("Bar").get<Slider>();
    float previous = 0;
    // The bar belongs to the loading scene, so it is read only after the condition has confirmed
    // that this scene is still current.
    while (scene().buildIndex() == 0) {
        EXPECT_GE(bar->value(), previous);
        EXPECT_LE(bar->value() - previous, 0.125f * kFrame + 1e-6f);
        previous = bar->value();
        frames(1);
    }
    // The loop last sees the bar near 0.9. The jump to 1 falls within the frame that replaces the
    // scene, where only the build wrapper can see it.
    EXPECT_GT(previous, 0.89f);
    EXPECT_EQ(barWhenReplaced, 1.0f);
}

TEST_F(SceneFlow, OpenSceneWithAnyArgumentLoadsTheMenuToo) {
    for (int argument : {0, 1, 7, -1}) {
        SCOPED_TRACE(argument);
        startAt(0);
        frames(30);
        // The routine has already run for 30 frames; the call must neither fail nor make the wait
        // from here longer than one full 7.2 s load.
        scene().require("Loader").get<Splash>().openScene(argument);
        EXPECT_LT(realSecondsUntilScene(1), 7.3);
        EXPECT_EQ(scene().buildIndex(), 1);
    }
    EXPECT_TRUE(recorder.diagnostics().empty());
}

TEST_F(SceneFlow, ReturningHomeShowsTheLoadingSequenceAgainWithoutReinitialisingAds) {
    startAt(0);
    realSecondsUntilScene(1);
    scene().require("Menu").get<StartScene>().Play();
    frames(1);
    ASSERT_EQ(scene().buildIndex(), 2);
    controls().Pause();
    controls().Home();
    frames(1);
    ASSERT_EQ(scene().buildIndex(), 0);
    EXPECT_EQ(engine.time().scale(), 0.0f);
    double took = realSecondsUntilScene(1);
    EXPECT_GE(took, 7.2 - 1e-6);
    EXPECT_LT(took, 7.2 + 3 * kFrame);
    std::vector<std::string> inits;
    for (const auto& a : recorder.ads())
        if (a.starts_with("initialize")) inits.push_back(a);
    // Each of the two loading screens asks for initialisation, and the second is told that it was
    // already done.
    EXPECT_EQ(inits, (std::vector<std::string>{"initialize:started", "initialize:already initialized"}));
}

TEST_F(SceneFlow, PlayAsksForTheInterstitialWhileTheMenuIsStillTheScene) {
    startAt(1);
    recorder.clear();
    scene().require("Menu").get<StartScene>().Play();
    EXPECT_EQ(scene().buildIndex(), 1);
    frames(1);
    EXPECT_EQ(scene().buildIndex(), 2);
    std::vector<EventKind> kinds;
    for (const auto& e : recorder.events)
        if (e.kind == EventKind::AdRequest || e.kind == EventKind::SceneActivated) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<EventKind>{EventKind::AdRequest, EventKind::SceneActivated}));
}

TEST_F(SceneFlow, LoadingScreenWithoutItsBarStopsItsRoutineAndReportsIt) {
    // This loading scene has the Loader but no Bar for its routine to find.
    engine.scenes().setBuildList({{"loading", [](Scene& s) { s.createObject("Loader").add<Splash>(); }},
                                  {"menu", [](Scene& s) { s.createObject("Menu").add<StartScene>(); }}});
    startAt(0);
    frames(600);
    EXPECT_EQ(scene().buildIndex(), 0);
    // One diagnostic after 600 frames shows that the routine ended at its first failure and did
    // not retry each frame.
    ASSERT_EQ(recorder.diagnostics().size(), 1u);
    EXPECT_NE(recorder.diagnostics()[0].find("Loader/Splash.routine"), std::string::npos);
}

}  // namespace
