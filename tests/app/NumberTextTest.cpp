// The browser build's stand-in for floating-point to_chars/from_chars must write and read numbers
// exactly as the desktop's standard library does, or traces differ between the two.
#include "web/compat/NumberText.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

template <class T>
std::string standardText(T value) {
    // The shortest form of a double takes at most 24 characters, so 64 leaves ample room.
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the string is built from the start and the returned
    // end.
    return ec == std::errc{} ? std::string(text, end) : "error";
}

// Same steps as standardText, but through the browser build's functions, so that any difference in
// the result comes from the conversion alone.
template <class T>
std::string compatText(T value) {
    char text[64];
    auto [end, ec] = number_text::toChars(text, text + sizeof text, value);
    return ec == std::errc{} ? std::string(text, end) : "error";
}

TEST(NumberText, WritesChosenDoublesAsTheStandardLibraryDoes) {
    // Covers signed zero, the switch between plain and exponent notation, the smallest subnormal
    // (5e-324) and the largest double. 9007199254740993 is 2^53 + 1, which a double cannot hold;
    // it is stored as 9007199254740992 and must be written so.
    const double values[] = {0.0, -0.0, 1, -1, 0.1, 0.5, 100, 1e-5, 1e-4, 0.001, 123456789, 1e15, 1e16, 1e17, 1e21,
                             1e22, 1e23, 5e-324, 2.2250738585072014e-308, std::numeric_limits<double>::max(),
                             0.016666666666666666, 1.0 / 3, 2.0 / 3, 9007199254740993.0, 4.35, 1e-7, 12.5e-3,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double v : values) EXPECT_EQ(compatText(v), standardText(v)) << v;
}

TEST(NumberText, WritesChosenFloatsAsTheStandardLibraryDoes) {
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, and becomes 16777216.
    // 1e-45f rounds to the smallest subnormal float.
    const float values[] = {0.0f, -0.0f, 0.1f, 1.0f / 60, 0.3f, 16777216.0f, 16777217.0f, 1e-45f, 1.17549435e-38f,
                            std::numeric_limits<float>::max(), 8.589973e9f, 1e10f, 3.4e38f, 0.007812500f, 2.5e-6f};
    for (float v : values) EXPECT_EQ(compatText(v), standardText(v)) << v;
}

TEST(NumberText, WritesRandomBitPatternsAsTheStandardLibraryDoes) {
    // The fixed seed gives the same sequence in each run, so a mismatch can be reproduced.
    std::mt19937_64 bits(7);
    int mismatches = 0;
    // The limit of five keeps a broken conversion from flooding the output. It is checked between
    // rounds, and a round tests four values, so at most eight failures are reported.
    for (int i = 0; i < 20000 && mismatches < 5; ++i) {
        // Raw bits reach subnormals, infinities and NaN as well as ordinary numbers; NaN is left
        // out of the comparisons below.
        const auto d = std::bit_cast<double>(bits());
        const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        // Powers of two and small integers are where the shortest text is hardest to pick.
        const double power = std::ldexp(1.0, static_cast<int>(bits() % 2000) - 1000);
        // Whole numbers from -10000 to 9999 divided by 64 give -156.25 up to 156.234375, and a
        // float holds each of them exactly.
        const float scaled = static_cast<float>(static_cast<int>(bits() % 20000) - 10000) / 64.0f;
        for (double v : {d, power})
            if (!std::isnan(v) && compatText(v) != standardText(v)) {
                ADD_FAILURE() << standardText(v) << " written as " << compatText(v);
                ++mismatches;
            }
        for (float v : {f, scaled})
            if (!std::isnan(v) && compatText(v) != standardText(v)) {
                ADD_FAILURE() << standardText(v) << " written as " << compatText(v);
                ++mismatches;
            }
    }
}

TEST(NumberText, ReadsTextAsTheStandardLibraryDoes) {
    // Mixes full numbers with prefixes and refusals. from_chars takes neither a leading space nor
    // a plus sign, reads 1e+ as 1 and leaves the rest, and stops in 0x10 after the 0.
    const std::vector<std::string> texts = {"1",   "-2.5", " 1",   "+1",     "1e",   "1e+", "1e-3x", ".5",  "5.",
                                            "-",   "",     "inf",  "-Infinity", "nan", "1e400", "1e-400", "0x10",
                                            "1.5abc", "00012", "-0", "1E5", "e5", "."};
    for (const std::string& t : texts) {
        // A start value of -7 occurs in none of the texts, so a number that was reported as read
        // but not stored shows up as a mismatch.
        double standard = -7, compat = -7;
        auto s = std::from_chars(t.data(), t.data() + t.size(), standard);
        auto c = number_text::fromChars(t.data(), t.data() + t.size(), compat);
        EXPECT_EQ(c.ec, s.ec) << t;
        // The offset tells how much text was used: for 1e-3x it is 4, with the x left over.
        EXPECT_EQ(c.ptr - t.data(), s.ptr - t.data()) << t;
        if (s.ec == std::errc{} && !std::isnan(standard)) EXPECT_EQ(compat, standard) << t;
        // Floats are read separately because their range is smaller and rounding goes straight
        // from the text to a float.
        float standardFloat = -7, compatFloat = -7;
        auto sf = std::from_chars(t.data(), t.data() + t.size(), standardFloat);
        auto cf = number_text::fromChars(t.data(), t.data() + t.size(), compatFloat);
        EXPECT_EQ(cf.ec, sf.ec) << t;
        if (sf.ec == std::errc{} && !std::isnan(standardFloat)) EXPECT_EQ(compatFloat, standardFloat) << t;
    }
}

TEST(NumberText, RefusesABufferTooSmall) {
    // 0.125 needs five characters, so three cannot hold it in any notation.
    char text[3];
    EXPECT_EQ(number_text::toChars(text, text + sizeof text, 0.125).ec, std::errc::value_too_large);
}

}  // namespace
