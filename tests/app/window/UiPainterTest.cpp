#include "app/window/UiPainter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The font's cut is given as the offset of the first character of the next line.
struct BracketCase {
    const char* text;
    std::size_t fontCut;
    std::size_t expected;
};

TEST(UiPainterTest, AWrappedLineNeverEndsInsideABracketItDidNotStartWith) {
    const BracketCase cases[] = {
        {"wait by it (box 1 of 7)", 18, 11},   // inside the count: the whole count moves on
        {"wait by it (box 1 of 7)", 11, 11},   // cut before the bracket already
        {"a (b) then c and d", 13, 13},        // a closed bracket earlier on the line
        {"(box 1 of 7) and more", 5, 5},       // a bracket that starts the line must be cut
        {"wait by it (box 1 of 7)", 23, 23},   // the whole text fits
        {"x (a) y (b c d)", 11, 8},            // the last open bracket counts
    };
    for (const BracketCase& c : cases) {
        const std::string text = c.text;
        const char* from = text.data();
        const char* cut = UiPainter::keepBracketsTogether(from, from + c.fontCut, from + text.size());
        EXPECT_EQ(static_cast<std::size_t>(cut - from), c.expected) << c.text << " cut at " << c.fontCut;
    }
}

}  // namespace
