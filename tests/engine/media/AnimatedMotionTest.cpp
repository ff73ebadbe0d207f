/*
 * Checks a component that slides and turns its object while an Animator parameter of a given name
 * is set. The tests write the parameter on the Animator, let time pass and read progress(), which
 * runs from 0 to 1, along with the door's local pose.
 */
#include <gtest/gtest.h>

#include "engine/media/AnimatedMotion.h"
#include "engine/media/Animator.h"
#include "support/EngineFixture.h"
#include "support/MathExpect.h"

namespace {

class AnimatedMotionTest : public EngineFixture {
protected:
    void SetUp() override {
        emptyScene();
        door = &scene().createObject("Door");
        door->setLocalPosition({1, 0, 0});
        animator = &door->add<Animator>();
        motion = &door->add<AnimatedMotion>();
        motion->parameter = "open";
        motion->offset = {0, 2, 0};
        motion->turn = {0, 90, 0};
        motion->seconds = 1;
        frames(1);
    }
    SceneObject* door = nullptr;
    Animator* animator = nullptr;
    AnimatedMotion* motion = nullptr;
};

TEST_F(AnimatedMotionTest, ABoolParameterMovesTheObjectOverItsSecondsAndBackWhenItTurnsFalse) {
    animator->setBool("other", true);
    step(0.5);
    EXPECT_EQ(motion->progress(), 0.0f) << "another parameter moves nothing";

    animator->setBool("open", true);
    step(0.5);
    EXPECT_NEAR(motion->progress(), 0.5f, 0.02f);
    // Half of the 2 unit offset; the tolerance is the one on progress times 2.
    EXPECT_NEAR(door->localPosition().y, 1.0f, 0.04f);
    step(1);
    EXPECT_EQ(motion->progress(), 1.0f);
    expectNear(door->localPosition(), (Vec3{1, 2, 0}), "position");
    expectSameRotation(door->localRotation(), Quat::euler({0, 90, 0}), "rotation");

    animator->setBool("open", false);
    // A little more than the full second, so the frames surely reach the end, where progress stops
    // at exactly 0.
    step(1.1);
    EXPECT_EQ(motion->progress(), 0.0f);
    expectNear(door->localPosition(), (Vec3{1, 0, 0}), "position");
}

TEST_F(AnimatedMotionTest, AFiredTriggerMovesItAllTheWayAndItStaysThere) {
    animator->setTrigger("open");
    step(2);
    EXPECT_EQ(motion->progress(), 1.0f);
    expectNear(door->localPosition(), (Vec3{1, 2, 0}), "position");
}

TEST_F(AnimatedMotionTest, WithoutAnAnimatorOnItsObjectEachFrameIsAReportedFailedStep) {
    door->removeComponent(*animator);
    // The failure is caught and recorded under object, component and hook; it does not leave
    // frames().
    frames(1);
    ASSERT_EQ(recorder.diagnostics().size(), 1u);
    EXPECT_NE(recorder.diagnostics()[0].find("Door/AnimatedMotion.onFrame: step failed"), std::string::npos);
}

}  // namespace
