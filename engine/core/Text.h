#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

/// Shortest decimal text that reads back as the same number ("0.5", "1", "0.1").
std::string numberText(double value);
std::string numberText(float value);
/// Parses a whole decimal number (optional sign, digits only, nothing else); nullopt otherwise.
std::optional<int> parseWholeNumber(std::string_view text);
