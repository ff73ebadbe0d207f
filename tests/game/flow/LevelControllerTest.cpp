/*
 * Drives the level controller through its public calls and its trigger handler in a built level,
 * then reads the outcome from the active panels, the time scale and the recorder's ads, events and
 * diagnostics. Every test begins in the scene at build index 2 with one frame run and the recorder
 * emptied. Scene moves are only requested by a call and happen when the frame ends, so those tests
 * look once before frames(1) and once after it.
 */
#include "support/GameFixture.h"

#include "engine/physics/BoxCollider.h"
#include "game/flow/sansor.h"

namespace {

class LevelController : public GameFixture {
protected:
    void SetUp() override {
        useBuildList();
        startAt(2);
        frames(1);
        // Opening the level records events of its own; dropping them lets the tests below compare
        // whole lists and exact counts.
        recorder.clear();
    }
    // Matches on the prefix, so a request counts whatever outcome follows the colon.
    std::vector<std::string> interstitials() const {
        std::vector<std::string> out;
        for (const auto& a : recorder.ads())
            if (a.starts_with("interstitial")) out.push_back(a);
        return out;
    }
};

TEST_F(LevelController, CreationSetsTheTimeScaleToOne) {
    // Starting from 0, the state a paused level leaves behind, shows that creation itself writes
    // the 1.
    engine.time().setScale(0);
    startAt(2);
    EXPECT_EQ(engine.time().scale(), 1.0f);
}

TEST_F(LevelController, PauseThenResumeOrdersPanelAdvertsAndTimeScale) {
    // Seen at each ad request: is the pause panel up, and what is the time scale.
    std::vector<std::pair<bool, float>> atRequest;
    // The subscriber runs in the middle of Pause and Resume and samples a state that is gone once
    // they return. It writes to a local vector, so it is unsubscribed before the test ends.
    int id = engine.events().subscribe([&](const EngineEvent& e) {
        if (e.kind == EventKind::AdRequest) atRequest.emplace_back(active("PausePanel"), engine.time().scale());
    });
    controls().Pause();
    EXPECT_TRUE(active("PausePanel"));
    EXPECT_EQ(engine.time().scale(), 0.0f);
    controls().Resume();
    engine.events().unsubscribe(id);
    EXPECT_FALSE(active("PausePanel"));
    EXPECT_EQ(engine.time().scale(), 1.0f);
    // Both requests see the panel up at scale 1. So Pause shows the panel, asks for the advert and
    // then stops time, while Resume restarts time, asks, and hides the panel last.
    EXPECT_EQ(atRequest, (std::vector<std::pair<bool, float>>{{true, 1.0f}, {true, 1.0f}}));
    EXPECT_EQ(recorder.subjects(EventKind::TimeScale).size(), 2u);
}

TEST_F(LevelController, SceneMovesLoadAfterTheFrameWithTheirAdvertsAndLeaveTheTimeScale) {
    struct Case {
        void (characterControls::*move)();
        int loads;
        std::size_t adverts;
    };
    // Next needs a scene at index 3 to load; the list from SetUp ends at index 2, as the test
    // after this one relies on.
    useBuildList(2);
    for (Case c : {Case{&characterControls::Next, 3, 0}, Case{&characterControls::Restart, 2, 1},
                   Case{&characterControls::Home, 0, 1}}) {
        startAt(2);
        frames(1);
        recorder.clear();
        controls().Pause();
        // Drops the advert that Pause asked for, so the counts below belong to the move alone:
        // none for Next, one each for Restart and Home.
        recorder.clear();
        (controls().*c.move)();
        EXPECT_EQ(scene().buildIndex(), 2) << "the load waits for the end of the frame";
        // The 0 comes from Pause, and none of the three moves resets it.
        EXPECT_EQ(engine.time().scale(), 0.0f);
        EXPECT_EQ(interstitials().size(), c.adverts);
        frames(1);
        EXPECT_EQ(scene().buildIndex(), c.loads);
    }
    // Only a level's creation brings the time scale back; the loading screen leaves it at 0.
    EXPECT_EQ(engine.time().scale(), 0.0f);
}

TEST_F(LevelController, NextOnTheLastLevelIsRefusedAndTheLevelStaysPlayable) {
    controls().Next();
    frames(1);
    EXPECT_EQ(scene().buildIndex(), 2);
    ASSERT_EQ(recorder.diagnostics().size(), 1u);
    // The diagnostic names the index that was refused: current scene 2 plus 1.
    EXPECT_NE(recorder.diagnostics()[0].find("build index 3"), std::string::npos);
    controls().Pause();
    EXPECT_TRUE(active("PausePanel"));
}

TEST_F(LevelController, HintWithAVideoReadyIsShownAtOnceBeforeTheVideoEnds) {
    controls().ShowHint(scene().findAnywhere("Hint"));
    EXPECT_TRUE(active("Hint"));
    EXPECT_FALSE(active("HintButton"));
    EXPECT_EQ(recorder.ads(), (std::vector<std::string>{"rewarded-ready:true", "rewarded:watched"}));
    // Completion callbacks run in order: this one sees what the controller's own left behind.
    bool hintAfterItsCallback = false;
    // This request queues behind the one made by ShowHint. The flag starts false, so a callback
    // that never runs fails the test too.
    engine.ads().showRewardedVideo([&](bool) { hintAfterItsCallback = active("Hint") && !active("HintButton"); });
    frames(1);
    EXPECT_TRUE(hintAfterItsCallback);
    EXPECT_TRUE(recorder.diagnostics().empty());
}

TEST_F(LevelController, HintWithoutAVideoOnlyShowsTheVideoPanelEveryTime) {
    engine.ads().setRewardedReady(false);
    for (int attempt = 0; attempt < 2; ++attempt) {
        controls().ShowHint(scene().findAnywhere("Hint"));
        EXPECT_TRUE(active("RewardedVideoPanel"));
        EXPECT_FALSE(active("Hint"));
        EXPECT_TRUE(active("HintButton"));
        // Closing the panel makes the second attempt prove that it is shown anew and not left over
        // from the first.
        scene().findAnywhere("RewardedVideoPanel")->setActive(false);
    }
    EXPECT_EQ(recorder.ads(), (std::vector<std::string>{"rewarded-ready:false", "rewarded-ready:false"}));
}

TEST_F(LevelController, HintWithNoHintObjectStopsAfterRequestingTheVideo) {
    auto& c = controls();
    // The empty reference makes ShowHint fail after the video was requested but before the button
    // is hidden. Running it under guarded turns that failure into the one diagnostic counted
    // below.
    scene().guarded(c, "ShowHint", [&] { c.ShowHint({}); });
    EXPECT_EQ(recorder.ads(), (std::vector<std::string>{"rewarded-ready:true", "rewarded:watched"}));
    EXPECT_TRUE(active("HintButton"));
    EXPECT_EQ(recorder.diagnostics().size(), 1u);
}

TEST_F(LevelController, SensorEndsTheLevelLikeGameOverEvenAfterAWin) {
    auto& sensor = scene().createObject("Sensor").add<sansor>();
    sensor.characterControls = &controls();
    // The win panel is raised by hand, so the sensor's loss comes on top of it and both panels end
    // up active.
    scene().findAnywhere("WinPanel")->setActive(true);
    sensor.gameover();
    EXPECT_TRUE(active("GameOverPanel"));
    EXPECT_TRUE(active("WinPanel"));
    EXPECT_EQ(engine.time().scale(), 0.0f);
}

TEST_F(LevelController, WinAndLossAreReportedAsEventsOfTheirOwnNamingWhatEndedTheLevel) {
    SceneObject& finish = scene().createObject("Finish");
    finish.setTag("Finish");
    SceneObject& enemy = scene().createObject("Patroller");
    enemy.setTag("Enemy");
    controls().onTriggerEnter(finish.add<BoxCollider>());
    controls().onTriggerEnter(enemy.add<BoxCollider>());
    // A direct call has no collider to name, so its event has an empty subject and reads as "loss
    // " with the trailing space.
    controls().gameOver();
    std::vector<std::string> ends;
    for (const auto& e : recorder.events)
        if (e.kind == EventKind::Win || e.kind == EventKind::Loss) ends.push_back(eventKindName(e.kind) + (" " + e.subject));
    EXPECT_EQ(ends, (std::vector<std::string>{"win Finish", "loss Patroller", "loss "}));
    EXPECT_EQ(recorder.log(), std::vector<std::string>{}) << "the game log stays the game's own";
}

TEST_F(LevelController, ABigDoorVolumeMakesThePlayerKickAndEndsNothing) {
    SceneObject& door = scene().createObject("BigDoor");
    door.setTag("bigDoor");
    SceneObject& wall = scene().createObject("Wall");
    wall.setTag("Untagged");
    // The untagged wall goes first as the counter-case: kick is still false after it, so the later
    // true comes from the door's tag.
    controls().onTriggerEnter(wall.add<BoxCollider>());
    const Animator& player = scene().findAnywhere("Player/Model")->get<Animator>();
    EXPECT_FALSE(player.getBool("kick"));
    controls().onTriggerEnter(door.add<BoxCollider>());
    EXPECT_TRUE(player.getBool("kick"));
    EXPECT_FALSE(active("WinPanel"));
    EXPECT_FALSE(active("GameOverPanel"));
    EXPECT_EQ(engine.time().scale(), 1.0f);
}

}  // namespace
