/*
 * Checks when an Animator starts a state anew and when it reports a parameter. The outcome is read
 * mostly from the events the fixture's recorder collects, so a call that is meant to change
 * nothing shows as a missing event.
 */
#include <gtest/gtest.h>

#include "engine/media/Animator.h"
#include "engine/media/AnimatorState.h"
#include "support/EngineFixture.h"

namespace {
class AnimatorTest : public EngineFixture {
protected:
    void SetUp() override {
        emptyScene();
        SceneObject& o = scene().createObject("Enemy");
        animator = &o.add<Animator>();
        // Only Attack gets a length, here one second; walk is played without one.
        auto& attack = o.add<AnimatorState>();
        attack.state = "Attack";
        attack.seconds = 1;
    }
    std::vector<std::string> statesStarted() const {
        std::vector<std::string> out;
        for (const auto& e : recorder.events)
            if (e.kind == EventKind::AnimatorParameter && e.detail == "state") out.push_back(e.value);
        return out;
    }
    Animator* animator = nullptr;
};
}  // namespace

TEST_F(AnimatorTest, PlayingTheStateThatIsPlayingLetsItGoOn) {
    for (int i = 0; i < 30; ++i) {
        animator->play("walk");
        frames(1);
    }
    EXPECT_EQ(statesStarted(), (std::vector<std::string>{"walk"}));
    EXPECT_TRUE(animator->isPlaying("walk"));
}

TEST_F(AnimatorTest, AStateWithALengthStartsAgainOnlyOnceItHasFinished) {
    animator->play("Attack");
    step(0.5);
    animator->play("Attack");
    EXPECT_EQ(statesStarted().size(), 1u);
    // Time stands still while paused: the state does not finish.
    engine.time().setScale(0);
    step(2);
    EXPECT_TRUE(animator->isPlaying("Attack"));
    engine.time().setScale(1);
    // 0.5 s before the pause and 0.6 s now make 1.1 s, past the length of 1 s. The finished state
    // stays the current one.
    step(0.6);
    EXPECT_FALSE(animator->isPlaying("Attack"));
    EXPECT_EQ(animator->currentState(), "Attack");
    // This Attack follows a finished one and the next follows walk, so both start.
    animator->play("Attack");
    animator->play("walk");
    animator->play("Attack");
    EXPECT_EQ(statesStarted(), (std::vector<std::string>{"Attack", "Attack", "walk", "Attack"}));
}

TEST_F(AnimatorTest, ABoolIsReportedOnlyWhenItChanges) {
    // Starting from unset, which reads false, the first false is no change; of the rest only the
    // second, fourth and last values differ from the one before.
    for (bool value : {false, true, true, false, false, true}) animator->setBool("play", value);
    std::vector<std::string> reported;
    for (const auto& e : recorder.events)
        if (e.kind == EventKind::AnimatorParameter && e.detail == "play") reported.push_back(e.value);
    EXPECT_EQ(reported, (std::vector<std::string>{"true", "false", "true"}));
    EXPECT_TRUE(animator->getBool("play"));
    EXPECT_FALSE(animator->getBool("kick")) << "a bool never set reads false";
}
