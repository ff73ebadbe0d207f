#pragma once

#include <cmath>
#include <string>

#include "engine/core/Math.h"

/// A check for `TypeBuilder::field` that a number, or each coordinate of a vector, lies in a
/// range: the loader refuses the content otherwise. Every number in content is already finite
/// and within ±1 000 000 (ints: within the int range); a range says what more the field needs.
struct FieldRange {
    double min = 0;
    double max = 1e6;
    /// Whether `min` itself is allowed.
    bool minAllowed = true;

    std::string operator()(double value) const {
        const bool fits = (minAllowed ? value >= min : value > min) && value <= max;
        return fits ? std::string() : "must be " + describe() + ", not " + number(value);
    }
    std::string operator()(const Vec3& value) const {
        for (float coordinate : {value.x, value.y, value.z})
            if (std::string problem = (*this)(coordinate); !problem.empty()) return "each coordinate " + problem;
        return {};
    }

private:
    std::string describe() const {
        if (max >= 1e6) return minAllowed ? number(min) + " or more" : "more than " + number(min);
        return "from " + number(min) + (minAllowed ? "" : " (not included)") + " to " + number(max);
    }
    static std::string number(double v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.ends_with('.')) text.pop_back();
        return text;
    }
};

/// Lengths, speeds, durations and radii for which a negative value means nothing.
inline constexpr FieldRange kNonNegative{0, 1e6, true};
/// Quantities that must be there at all: masses.
inline constexpr FieldRange kPositive{0, 1e6, false};
