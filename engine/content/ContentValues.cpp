/*
 * Turns single JSON values into plain engine types and refuses what does not fit. A failed check
 * ends in Where::fail, which puts the file, object, component and field before the problem and
 * throws, so the code after it can rely on the check. vec3 and rgba send each of their parts
 * through number and so share its limit.
 */
#include "engine/content/ContentValues.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/Text.h"

using json = nlohmann::json;

std::string typeOf(const json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a bool";
    // Has to come before is_number, which is true of whole numbers as well. The way a number is
    // written decides: 5 is whole, 5.0 is not.
    if (v.is_number_integer() || v.is_number_unsigned()) return "a whole number";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "text";
    if (v.is_array()) return "a list";
    return "an object";
}

void Where::fail(const std::string& problem) const {
    std::string place;
    auto add = [&place](const char* what, const std::string& name) {
        // Empty parts are skipped, so a Where may be filled in only as far as the place is known.
        // With just an object it gives "file: object 'Door': problem".
        if (!name.empty()) place += (place.empty() ? "" : ", ") + std::string(what) + " '" + name + "'";
    };
    add("object", object);
    add("component", component);
    add("field", field);
    throw ContentError(file + ": " + (place.empty() ? "" : place + ": ") + problem);
}

void checkKeys(const json& node, std::initializer_list<const char*> allowed, const Where& where, const char* what) {
    if (!node.is_object()) where.fail(std::string(what) + " must be a JSON object, not " + typeOf(node));
    for (const auto& [key, value] : node.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) {
            std::vector<std::string> names(allowed.begin(), allowed.end());
            where.fail("unknown key '" + key + "' in " + what + " (" + nearestFirst(key, names, "keys") + ")");
        }
    }
}

namespace {

// Every number in content lies within this, so that nothing later computes with infinities or
// turns a double too large for a float into one.
constexpr double kNumberLimit = 1e6;

// "x must ..." for a part of a value; "must ..." for the value of the field itself (`what` empty).
std::string subject(const char* what) { return *what ? std::string(what) + " " : std::string(); }

}  // namespace

float number(const json& v, const Where& where, const char* what) {
    if (!v.is_number()) where.fail(subject(what) + "must be a number, not " + typeOf(v));
    const double value = v.get<double>();
    // The check is made on the double, before the cast to float. The limit itself is allowed:
    // 1000000 passes and 1000001 does not.
    if (!std::isfinite(value) || std::abs(value) > kNumberLimit)
        where.fail(subject(what) + "is " + v.dump() + ", beyond the ±1000000 a number in content may be");
    return static_cast<float>(value);
}

long long wholeNumber(const json& v, const Where& where, const char* what, long long min, long long max) {
    if (!v.is_number_integer()) where.fail(subject(what) + "must be a whole number, not " + typeOf(v));
    // nlohmann-json parses a whole number without a minus sign as unsigned, and one above the
    // signed range would turn negative if read as signed. The unsigned branch compares with max
    // only, so it counts on min being zero or less and max not being negative.
    const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                                             : v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
    if (!fits)
        where.fail(subject(what) + "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                   ", not " + v.dump());
    return v.get<std::int64_t>();
}

Vec3 vec3(const json& v, const Where& where) {
    if (!v.is_array() || v.size() != 3) where.fail("must be a list of three numbers [x, y, z], not " + typeOf(v));
    // Braces are evaluated from left to right, so of several bad coordinates x is reported first.
    return {number(v[0], where, "x"), number(v[1], where, "y"), number(v[2], where, "z")};
}

Rgba rgba(const json& v, const Where& where) {
    const char* expected = "must be a colour [r, g, b] or [r, g, b, a] of numbers in 0..1";
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) where.fail(std::string(expected) + ", not " + typeOf(v));
    // Alpha starts at 1 and the loop ends with the list, so [1, 0.5, 0] gives the opaque colour
    // (1, 0.5, 0, 1).
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        channels[i] = number(v[i], where, "a channel");
        if (channels[i] < 0 || channels[i] > 1) where.fail(std::string(expected) + ", not " + v.dump());
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}
