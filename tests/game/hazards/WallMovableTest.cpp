/*
 * Checks the rise, pause and sink cycle of a wall with a WallMovable. place() builds a scene with
 * one wall, run() samples its height each frame, and the resulting legs are compared with the
 * limits and with pause lengths counted in frames. For random pauses a second generator with the
 * same seed repeats the wall's draws, so the expected stops can be worked out beforehand. Both
 * generators therefore have to stay in step.
 */
#include "game/hazards/WallMovable.h"

#include "game/hazards/MotionTrace.h"

namespace {

constexpr int kFramesPerSecond = 60;

// The pause routine resumes after the frame hooks, so the wall stands still for the frames of the
// wait plus the frame in which it noticed the limit.
int standStillFrames(double seconds) { return static_cast<int>(seconds * kFramesPerSecond + 0.5) + 1; }

class MovingWall : public EngineFixture {
protected:
    // The x scale sets how far the wall travels, and isDown tells that it starts at the lower
    // limit. Height 1 with scale 3 gives limits 1 and 4 and a rise first; height 4 with isDown
    // false gives the same limits and a sink first.
    WallMovable& place(float height, float xScale, bool isDown = true, bool isRandom = true) {
        WallMovable* placed = nullptr;
        engine.activate([&](Scene& s) {
            SceneObject& o = s.createObject("Wall");
            o.setPosition({2, height, -3});
            o.setLocalScale({xScale, 1, 1});
            placed = &o.add<WallMovable>();
            placed->isDown = isDown;
            placed->isRandom = isRandom;
        });
        return *placed;
    }
    SceneObject& wall() { return scene().require("Wall"); }
    std::vector<Leg> run(int count) {
        return traceLegs([this] { frames(1); }, [this] { return wall().position().y; }, count);
    }
    /// The length of the stop at the top after `draws` from a generator seeded like the engine.
    static int topStopFrames(Random& draws) {
        // A first draw of 1 adds 1.5 s and each further 1 adds 1.25 s; any other value ends the
        // stop. Draws 1, 1, 0 give 0.25 + 1.5 + 1.25 = 3 s, or 181 frames. The generator is passed
        // by reference so that the next stop goes on from where this one ended.
        double seconds = 0.25;
        if (draws.range(0, 2) == 1) {
            seconds += 1.5;
            while (draws.range(0, 2) == 1) seconds += 1.25;
        }
        return standStillFrames(seconds);
    }
};

TEST_F(MovingWall, RisesToTheUpperLimitPausesSinksToTheLowerLimitAndRepeats) {
    place(1, 3, true, false);
    const float stepSize = 2.0f / kFramesPerSecond;
    // One crossing of 3 units takes about 90 frames and a stop of 0.25 s takes 16, so a full cycle
    // is about 212 frames and 720 frames hold three of them.
    std::vector<Leg> legs = run(60 * 12);
    legs.pop_back();  // cut off mid-way
    ASSERT_GE(legs.size(), 8u);
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const Leg& leg = legs[i];
        SCOPED_TRACE("leg " + std::to_string(i));
        switch (i % 4) {
        case 0:
            ASSERT_EQ(leg.direction, 1);
            EXPECT_GE(leg.end, 4.0f);
            EXPECT_LT(leg.beforeEnd, 4.0f);
            EXPECT_LT(leg.end, 4.0f + stepSize);
            break;
        case 2:
            ASSERT_EQ(leg.direction, -1);
            EXPECT_LE(leg.end, 1.0f);
            EXPECT_GT(leg.beforeEnd, 1.0f);
            EXPECT_GT(leg.end, 1.0f - stepSize);
            break;
        default:
            ASSERT_EQ(leg.direction, 0);
            EXPECT_EQ(leg.frames, standStillFrames(0.25)) << "every stop lasts 0.25 s when isRandom is off";
        }
    }
    EXPECT_EQ(wall().position().x, 2.0f);
    EXPECT_EQ(wall().position().z, -3.0f);
    EXPECT_TRUE(recorder.diagnostics().empty());
}

TEST_F(MovingWall, MayHoldAtTheTopForDrawnIntervalsButNeverAtTheBottom) {
    bool sawHold = false, sawNoHold = false;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The engine's generator is reseeded before the wall exists, so the wall's first draw
        // matches the first one taken from draws.
        engine.random().reseed(seed);
        Random draws(seed);
        place(1, 3);
        std::vector<Leg> legs = run(60 * 25);
        // rise, top stop, sink, bottom stop, rise, top stop
        ASSERT_GE(legs.size(), 6u);
        const int firstTop = topStopFrames(draws);
        EXPECT_EQ(legs[1].frames, firstTop);
        EXPECT_EQ(legs[3].frames, standStillFrames(0.25));
        EXPECT_EQ(legs[5].direction, 0);
        // With exactly six legs the run ended during the second top stop, so its length is cut
        // short and cannot be compared. A draw used up at the bottom would put this second
        // comparison out of step.
        if (legs.size() > 6) {
            EXPECT_EQ(legs[5].frames, topStopFrames(draws));
        }
        (firstTop > standStillFrames(0.25) ? sawHold : sawNoHold) = true;
    }
    EXPECT_TRUE(sawHold && sawNoHold) << "the seeds should cover both outcomes";
}

TEST_F(MovingWall, CreatedSinkingItsLowerLimitLiesTravelBelowAndItSinksFirst) {
    place(4, 3, false);
    std::vector<Leg> legs = run(60 * 4);
    ASSERT_GE(legs.size(), 3u);
    EXPECT_EQ(legs[0].direction, -1);
    EXPECT_LE(legs[0].end, 1.0f);
    EXPECT_GT(legs[0].beforeEnd, 1.0f);
    EXPECT_EQ(legs[1].frames, standStillFrames(0.25));
    EXPECT_EQ(legs[2].direction, 1);
}

TEST_F(MovingWall, WithNoTravelNeverMoves) {
    for (float xScale : {0.0f, -2.0f}) {
        for (bool isDown : {true, false}) {
            SCOPED_TRACE("x scale " + std::to_string(xScale) + (isDown ? " rising" : " sinking"));
            place(1, xScale, isDown);
            std::vector<Leg> legs = run(60 * 10);
            // A single leg means no frame moved the wall at all, in either starting direction.
            ASSERT_EQ(legs.size(), 1u);
            EXPECT_EQ(legs[0].direction, 0);
            EXPECT_EQ(wall().position().y, 1.0f);
        }
    }
    EXPECT_TRUE(recorder.diagnostics().empty());
}

TEST_F(MovingWall, StandsStillAndKeepsItsPauseWhileTheTimeScaleIsZero) {
    place(1, 3, true, false);
    frames(30);
    const float midway = wall().position().y;
    engine.time().setScale(0);
    frames(120);
    EXPECT_EQ(wall().position().y, midway);
    engine.time().setScale(1);

    // Reach the top, spend a few frames of the pause, then freeze time in the middle of it.
    float before = wall().position().y;
    frames(1);
    // The loop ends on the first frame without a move, which is already the first of the 16 frames
    // of the stop. That is why only spent - 1 more frames follow.
    while (wall().position().y != before) {
        before = wall().position().y;
        frames(1);
    }
    const int spent = 6;
    frames(spent - 1);
    ASSERT_EQ(wall().position().y, before);
    engine.time().setScale(0);
    std::vector<Leg> frozen = run(200);
    ASSERT_EQ(frozen.size(), 1u);
    EXPECT_EQ(frozen[0].direction, 0);
    engine.time().setScale(1);
    std::vector<Leg> after = run(30);
    ASSERT_GE(after.size(), 2u);
    // The 200 frozen frames do not count towards the wait: 16 - 6 = 10 still frames are left
    // before the wall sinks.
    EXPECT_EQ(after[0].frames, standStillFrames(0.25) - spent);
    EXPECT_EQ(after[1].direction, -1);
}

}  // namespace
