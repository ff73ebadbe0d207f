/*
 * Checks how an obstacle with a MovableObs shuttles along x or z. place() builds a scene with one
 * such obstacle, and run() steps it frame by frame while traceLegs() turns the sampled coordinate
 * into runs of equal direction. The tests compare those runs with the limits and the step size.
 * place() has to come before run() and obstacle(), which look the object up by name in the current
 * scene.
 */
#include "game/hazards/MovableObs.h"

#include <string>

#include "game/hazards/MotionTrace.h"

namespace {

constexpr Vec3 kPlaced{1, 2, 3};

class MovingObstacle : public EngineFixture {
protected:
    MovableObs& place(float offset, bool horizontal = true, bool switchedOn = true) {
        MovableObs* placed = nullptr;
        engine.activate([&](Scene& s) {
            SceneObject& o = s.createObject("MovingWood");
            o.setPosition(kPlaced);
            placed = &o.add<MovableObs>();
            placed->offset = offset;
            placed->horizontal = horizontal;
            placed->setEnabled(switchedOn);
        });
        return *placed;
    }
    SceneObject& obstacle() { return scene().require("MovingWood"); }
    std::vector<Leg> run(int count, bool horizontal = true) {
        return traceLegs([this] { frames(1); },
                         [this, horizontal] { return horizontal ? obstacle().position().x : obstacle().position().z; }, count);
    }
};

TEST_F(MovingObstacle, ShuttlesBetweenItsStartAndDistanceFurtherOnTurningWithoutAPause) {
    struct Case {
        const char* name;
        float offset;
        bool horizontal;
        int firstDirection;
    };
    const float distance = 5, stepSize = 3.0f / 60.0f;
    for (Case c : {Case{"no offset", 0, true, 1}, Case{"offset past the far end", 7, true, 0},
                   Case{"negative offset", -2, true, 1}, Case{"along z", 1.5f, false, 1}}) {
        SCOPED_TRACE(c.name);
        place(c.offset, c.horizontal);
        const float start = c.horizontal ? kPlaced.x : kPlaced.z;
        const Vec3 created = obstacle().position();
        EXPECT_EQ(c.horizontal ? created.x : created.z, start + c.offset) << "the offset is applied at creation";

        // At 0.05 units a frame, 540 frames cover about 27 units, and one crossing of 5 units
        // takes about 100 frames, so at least five whole legs remain once the last is dropped.
        std::vector<Leg> legs = run(60 * 9, c.horizontal);
        legs.pop_back();  // cut off mid-way
        ASSERT_GE(legs.size(), 5u);
        EXPECT_EQ(legs[0].direction, c.firstDirection);
        // With offset 7 along x the obstacle starts at 8, past the far end at 6, so its first
        // frame only turns it and the first real move is backwards.
        int expectedMove = c.firstDirection == 0 ? -1 : c.firstDirection;
        for (std::size_t i = 0; i < legs.size(); ++i) {
            const Leg& leg = legs[i];
            SCOPED_TRACE("leg " + std::to_string(i));
            if (leg.direction == 0) {
                EXPECT_EQ(leg.frames, 1) << "a turn takes one frame without a move";
                continue;
            }
            ASSERT_EQ(leg.direction, expectedMove);
            if (leg.direction > 0) {
                // The limit is noticed once it is reached or passed, so a leg may overshoot by
                // less than one step: along x it ends from 6 to just under 6.05.
                EXPECT_GE(leg.end, start + distance);
                EXPECT_LT(leg.beforeEnd, start + distance);
                EXPECT_LT(leg.end, start + distance + stepSize);
            } else {
                EXPECT_LE(leg.end, start);
                EXPECT_GT(leg.beforeEnd, start);
                EXPECT_GT(leg.end, start - stepSize);
            }
            expectedMove = -expectedMove;
        }
        const Vec3 now = obstacle().position();
        EXPECT_EQ(now.y, kPlaced.y) << "neither axis is vertical";
        EXPECT_EQ(c.horizontal ? now.z : now.x, c.horizontal ? kPlaced.z : kPlaced.x);
    }
}

TEST_F(MovingObstacle, SwitchedOffAtLoadGetsItsOffsetAndWaitsKeepingItsDirection) {
    MovableObs& mover = place(2, true, false);
    EXPECT_EQ(obstacle().position().x, kPlaced.x + 2);
    frames(60);
    EXPECT_EQ(obstacle().position().x, kPlaced.x + 2);

    mover.setEnabled(true);
    // From x = 3 the far end at 6 is about 60 frames away; one more frame turns it, which leaves
    // the rest of the 80 for a third, backward leg.
    std::vector<Leg> legs = run(80);
    ASSERT_EQ(legs.size(), 3u);
    ASSERT_EQ(legs[2].direction, -1);
    mover.setEnabled(false);
    const float paused = obstacle().position().x;
    frames(30);
    EXPECT_EQ(obstacle().position().x, paused);
    mover.setEnabled(true);
    frames(1);
    EXPECT_LT(obstacle().position().x, paused) << "it carries on backwards";
}

TEST_F(MovingObstacle, StandsStillWhileTheTimeScaleIsZero) {
    place(0);
    frames(10);
    const Vec3 before = obstacle().position();
    engine.time().setScale(0);
    frames(120);
    EXPECT_EQ(obstacle().position(), before);
}

}  // namespace
