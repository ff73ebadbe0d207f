// What the browser build's libc++ (13) lacks of C++20 and the game uses: std::bit_cast and the
// floating-point to_chars/from_chars. Included before every source of that build only.
#pragma once

#include "NumberText.h"

namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

inline to_chars_result to_chars(char* first, char* last, double value) { return number_text::toChars(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, float value) { return number_text::toChars(first, last, value); }
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return number_text::fromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return number_text::fromChars(first, last, value);
}

}  // namespace std
