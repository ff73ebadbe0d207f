/*
 * Draws from seeded generators and checks that the numbers repeat, match pinned values and stay in
 * range. Each draw advances the generator, so the tests reseed it or build a new one wherever they
 * need the sequence from its start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/Random.h"

namespace {

// Takes the generator by reference, so the caller's sequence moves on by n draws.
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

// The first draws of seed 1, worked out by hand from the generator's published algorithm: they must
// be the same with every standard library and compiler, or a recording would not replay elsewhere.
TEST(RandomTest, TheFirstDrawsOfASeedArePinned) {
    Random r(1);
    std::vector<int> digits;
    for (int i = 0; i < 10; ++i) digits.push_back(r.range(0, 10));
    EXPECT_EQ(digits, (std::vector<int>{4, 9, 7, 9, 0, 1, 3, 9, 1, 2}));

    // The same draws seen as fractions: 6996468 / 2^24 is about 0.417, which gave the digit 4
    // above and gives 0.085 in the range -2 to 3. A float holds any 24-bit integer exactly, so
    // strict equality is fair.
    r.reseed(1);
    for (float top24 : {6996468.0f, 16729984.0f, 12085039.0f, 15645716.0f})
        EXPECT_EQ(r.value(), top24 / 16777216.0f);

    r.reseed(1);
    for (float expected : {0x1.5c9c4p-4f, 0x1.7e32c0p+1f, 0x1.9a03ecp+0f, 0x1.54d632p+1f})
        EXPECT_EQ(r.range(-2.0f, 3.0f), expected);
}

TEST(RandomTest, WideIntRangesReachBothEnds) {
    Random r(5);
    int lowest = 0, highest = 0;
    for (int i = 0; i < 200; ++i) {
        // The width of this range does not fit in an int, so computing it as one would overflow.
        const int n = r.range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
    }
    EXPECT_LT(lowest, std::numeric_limits<int>::min() / 2);
    EXPECT_GT(highest, std::numeric_limits<int>::max() / 2);
}

TEST(RandomTest, RangesStayWithinTheirBounds) {
    Random r(3);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        // The upper end of an int range is excluded, whereas a float range may return it.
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
    // Reversed bounds are not swapped: the first argument comes back.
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
        // Each sign gives one bit: x and z positive with y negative is 1 + 4 = octant 5. An even
        // spread puts about 500 points in each, so 350 leaves ample room for chance.
        ++octants[(p.x > 0) | (p.y > 0) << 1 | (p.z > 0) << 2];
    }
    for (int count : octants) EXPECT_GT(count, 350);
}

}  // namespace
