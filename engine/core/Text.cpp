/*
 * Turns numbers into text and back, and ranks known names by likeness to a wanted one for a hint.
 * The parser reports bad input as nullopt. nearestFirst leans on nameDistance twice, to sort the
 * names and to decide whether the best is close enough to suggest.
 */
#include "engine/core/Text.h"

#include <algorithm>
#include <cctype>

namespace {
template <class T>
std::string shortest(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc{}) return "nan";
    return std::string(buffer, end);
}
}  // namespace

std::string numberText(double value) { return shortest(value); }
std::string numberText(float value) { return shortest(value); }

std::optional<int> parseWholeNumber(std::string_view text) {
    // from_chars accepts a minus but no plus, so the plus is stripped here; without the second
    // check "+-5" would parse as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An overflowing value sets ec, while "12a" stops early and leaves end short of the text.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::size_t nameDistance(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    // Only one row of the edit table is kept: row[j] is the distance from a's first i letters to
    // b's first j, and diagonal saves the previous row's row[j - 1] before it is overwritten.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string nearestFirst(std::string_view wanted, std::vector<std::string> known, std::string_view what) {
    if (known.empty()) return "there are no " + std::string(what);
    std::stable_sort(known.begin(), known.end(), [wanted](const std::string& x, const std::string& y) {
        return nameDistance(wanted, x) < nameDistance(wanted, y);
    });
    std::string text;
    // Close enough to be a typo: a letter or two, or a third of the name.
    const std::size_t distance = nameDistance(wanted, known.front());
    // A 12-letter name allows 4 edits; the second test stops a two-letter name from matching one
    // that shares nothing with it.
    if (distance <= std::max<std::size_t>(2, wanted.size() / 3) && distance < wanted.size())
        text = "did you mean '" + known.front() + "'? ";
    constexpr std::size_t kListed = 12;
    text += "known " + std::string(what) + ", nearest first: ";
    for (std::size_t i = 0; i < known.size() && i < kListed; ++i) text += (i ? ", " : "") + known[i];
    if (known.size() > kListed) text += ", ... (" + std::to_string(known.size()) + " in all)";
    return text;
}
