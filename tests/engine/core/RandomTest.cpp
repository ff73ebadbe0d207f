#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

namespace {

std::vector<float> draws(Random& r, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(r.value());
    return out;
}

TEST(RandomTest, TheSameSeedReplaysTheSameNumbers) {
    Random a(7), b(7), c(8);
    const auto first = draws(a, 50);
    EXPECT_EQ(first, draws(b, 50));
    EXPECT_NE(first, draws(c, 50));
    a.reseed(7);
    EXPECT_EQ(first, draws(a, 50));
}

TEST(RandomTest, RangesStayWithinTheirBounds) {
    Random r(3);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        const int n = r.range(-2, 3);
        EXPECT_GE(n, -2);
        EXPECT_LT(n, 3);
        sawMin |= n == -2;
        sawMaxMinusOne |= n == 2;
        const float f = r.range(-1.5f, 0.5f);
        EXPECT_GE(f, -1.5f);
        EXPECT_LE(f, 0.5f);
        const float v = r.value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne) << "both ends of an int range are drawn";
}

TEST(RandomTest, AnEmptyRangeGivesItsMinimum) {
    Random r(3);
    EXPECT_EQ(r.range(4, 4), 4);
    EXPECT_EQ(r.range(4, 5), 4);
    EXPECT_EQ(r.range(4, -10), 4);
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(r.range(2.0f, 1.0f), 2.0f);
}

TEST(RandomTest, PointsInsideTheUnitSphereFillItInEveryDirection) {
    Random r(11);
    int octants[8] = {};
    for (int i = 0; i < 4000; ++i) {
        const Vec3 p = r.insideUnitSphere();
        EXPECT_LE(length(p), 1.0f);
        ++octants[(p.x > 0) | (p.y > 0) << 1 | (p.z > 0) << 2];
    }
    for (int count : octants) EXPECT_GT(count, 350);
}

}  // namespace
