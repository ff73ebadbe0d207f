/*
 * Pins how numbers are turned into text and which texts count as whole numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/Text.h"

namespace {

TEST(TextTest, NumbersAreWrittenInTheirShortestExactForm) {
    EXPECT_EQ(numberText(0.5), "0.5");
    EXPECT_EQ(numberText(1.0), "1");
    // Widened to double, 0.1f would print as 0.10000000149011612, so float needs its own shortest
    // form.
    EXPECT_EQ(numberText(0.1f), "0.1");
    EXPECT_EQ(numberText(-2.25f), "-2.25");
    EXPECT_EQ(numberText(0.0f), "0");
}

TEST(TextTest, OnlyPlainWholeNumbersAreParsed) {
    // One leading sign is allowed, no spaces; a number too large for int gives no value instead of
    // wrapping.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"42", 42},           {"+7", 7},        {"-3", -3},         {"0", 0},      {"", std::nullopt},
        {"+", std::nullopt},  {"-", std::nullopt}, {"4x", std::nullopt}, {" 4", std::nullopt},
        {"4 ", std::nullopt}, {"1.5", std::nullopt}, {"+-5", std::nullopt}, {"++5", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseWholeNumber(text), expected) << '"' << text << '"';
}

}  // namespace
