/*
 * Evaluates Hermite curves built from lists of keys and compares the results with values worked
 * out by hand. Each curve is constructed once and then only read, so the cases share it by
 * reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Curve.h"

namespace {

TEST(CurveTest, HermiteSegmentsMeetTheirKeysAndTangentsAndHoldOutsideTheKeys) {
    // 0 at t=0 leaving with slope 0, 1 at t=2 arriving with slope 0: a smooth step.
    const Curve smooth({{0, 0, 0, 0}, {2, 1, 0, 0}});
    // A straight line from (0, 0) to (1, 2) when both tangents are the line's slope.
    const Curve line({{1, 2, 2, 2}, {0, 0, 2, 2}});  // given out of order on purpose
    struct Case {
        const char* what;
        const Curve& curve;
        float time;
        float expected;
    };
    // The quarter case: time 0.5 on a segment two seconds long is s = 0.25, so 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625.
    const Case cases[] = {
        {"first key", smooth, 0, 0},
        {"last key", smooth, 2, 1},
        {"middle of a symmetric step", smooth, 1, 0.5f},
        {"a quarter in: 3s^2 - 2s^3", smooth, 0.5f, 3 * 0.0625f - 2 * 0.015625f},
        {"before the first key holds the first value", smooth, -5, 0},
        {"past the last key holds the last value", smooth, 2.1f, 1},
        {"matching tangents give a straight line", line, 0.25f, 0.5f},
        {"keys given out of order are sorted", line, 0.75f, 1.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.evaluate(c.time), c.expected, 1e-6f) << c.what;
}

TEST(CurveTest, EdgeCurvesAreDefined) {
    EXPECT_EQ(Curve().evaluate(0.5f), 0) << "no keys: 0 everywhere";
    EXPECT_EQ(Curve::constant(0.5f).evaluate(-1), 0.5f);
    EXPECT_EQ(Curve::constant(0.5f).evaluate(7), 0.5f);
    // The jump has no width: 0.999 lies on the flat segment at 0, while 1 belongs to the flat one
    // at 3.
    const Curve step({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 3, 0, 0}, {2, 3, 0, 0}});
    EXPECT_EQ(step.evaluate(0.999f), 0) << "two keys at one time make a step";
    EXPECT_EQ(step.evaluate(1), 3) << "the later key wins from its time on";
    // NaN compares false with every key time, so its result has to be a defined choice.
    EXPECT_EQ(step.evaluate(std::numeric_limits<float>::quiet_NaN()), 0) << "NaN reads the first value";
    EXPECT_EQ(step.evaluate(std::numeric_limits<float>::infinity()), 3);
}

}  // namespace
