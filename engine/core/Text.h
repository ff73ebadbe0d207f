#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Shortest decimal text that reads back as the same number ("0.5", "1", "0.1").
std::string numberText(double value);
std::string numberText(float value);
/// Parses a whole decimal number (optional sign, digits only, nothing else); nullopt otherwise.
std::optional<int> parseWholeNumber(std::string_view text);

/// Edit distance between two names, ignoring case (a swapped, missing or extra letter costs 1).
std::size_t nameDistance(std::string_view a, std::string_view b);
/// `known` listed nearest to `wanted` first, for "did you mean" messages:
/// "did you mean 'position'? known keys, nearest first: position, rotation, ..." when one is
/// close, else "known keys, nearest first: ...". `what` names the list ("keys").
std::string nearestFirst(std::string_view wanted, std::vector<std::string> known, std::string_view what);
