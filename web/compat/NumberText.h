// The floating-point to_chars/from_chars of C++17, for the browser build's libc++ (13), which
// lacks them: the numbers come out as the desktop's standard library writes them (the shortest
// text that reads back to the same value, fixed or scientific, whichever is shorter), so traces
// match byte for byte. Plain C++, so the desktop's tests compare it with its own.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace number_text {

template <class T>
T readBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text, nullptr);
    else return std::strtod(text, nullptr);
}

// The fewest significant digits that read back to `value` (finite, positive), and the decimal
// exponent of the first.
template <class T>
void shortestDigits(T value, std::string& digits, int& exponent) {
    const int most = sizeof(T) == sizeof(float) ? 9 : 17;
    char text[64];
    for (int precision = 1; precision <= most; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        char* e = std::strchr(text, 'e');
        std::string mantissa;
        for (char* c = text; c != e; ++c)
            if (*c != '.') mantissa += *c;
        const int exp = std::atoi(e + 1);
        // The nearest text of this length, else a neighbour: near a power of two the values
        // that read back are not centred on `value`.
        for (int step : {0, 1, -1}) {
            std::string candidate = mantissa;
            int candidateExp = exp;
            if (step != 0) {
                unsigned long long n = std::stoull(candidate);
                if (step < 0 && n == 0) continue;
                n = step > 0 ? n + 1 : n - 1;
                candidate = std::to_string(n);
                if (candidate.size() > mantissa.size()) candidate.pop_back(), ++candidateExp;
                else if (candidate.size() < mantissa.size()) continue;
            }
            std::snprintf(text, sizeof text, "%c.%se%d", candidate[0], candidate.c_str() + 1, candidateExp);
            if (readBack<T>(text) == value) {
                while (candidate.size() > 1 && candidate.back() == '0') candidate.pop_back();
                digits = candidate;
                exponent = candidateExp;
                return;
            }
        }
    }
}

template <class T>
std::to_chars_result toChars(char* first, char* last, T value) {
    std::string text;
    if (std::signbit(value)) text = "-";
    if (std::isnan(value)) text += "nan";
    else if (std::isinf(value)) text += "inf";
    else if (value == 0) text += "0";
    else {
        std::string digits;
        int exp = 0;
        shortestDigits(std::fabs(value), digits, exp);
        const int count = static_cast<int>(digits.size());
        std::string scientific = digits.substr(0, 1);
        if (count > 1) scientific += "." + digits.substr(1);
        char exponent[16];
        std::snprintf(exponent, sizeof exponent, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
        scientific += exponent;
        std::string fixed;
        if (exp >= count - 1) {
            // A whole number is written with its exact digits, not the shortest ones and zeros.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
            fixed = whole;
        }
        else if (exp >= 0) fixed = digits.substr(0, static_cast<std::size_t>(exp + 1)) + "." + digits.substr(static_cast<std::size_t>(exp + 1));
        else fixed = "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
        text += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

inline bool startsWithWord(const char* at, const char* last, const char* word) {
    for (; *word; ++word, ++at)
        if (at == last || (*at | 0x20) != *word) return false;
    return true;
}

// How much of [first, last) is a number as from_chars reads one (no space, no '+', no hex).
inline std::size_t numberLength(const char* first, const char* last) {
    const char* at = first;
    if (at != last && *at == '-') ++at;
    if (startsWithWord(at, last, "infinity")) return static_cast<std::size_t>(at + 8 - first);
    if (startsWithWord(at, last, "inf")) return static_cast<std::size_t>(at + 3 - first);
    if (startsWithWord(at, last, "nan")) return static_cast<std::size_t>(at + 3 - first);
    auto digit = [&](const char* p) { return p != last && *p >= '0' && *p <= '9'; };
    std::size_t digits = 0;
    while (digit(at)) ++at, ++digits;
    if (at != last && *at == '.') {
        ++at;
        while (digit(at)) ++at, ++digits;
    }
    if (digits == 0) return 0;
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* e = at + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        if (digit(e)) {
            while (digit(e)) ++e;
            at = e;
        }
    }
    return static_cast<std::size_t>(at - first);
}

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    const std::size_t length = numberLength(first, last);
    if (length == 0) return {first, std::errc::invalid_argument};
    const std::string text(first, length);
    errno = 0;
    const T read = readBack<T>(text.c_str());
    if (errno == ERANGE) return {first + length, std::errc::result_out_of_range};
    value = read;
    return {first + length, std::errc{}};
}

}  // namespace number_text
