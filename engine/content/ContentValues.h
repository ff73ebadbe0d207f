#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Math.h"

// The loader's reading of plain JSON values, each refusal naming where it is. Internal to
// engine/content: nlohmann-json stays private to the engine.

/// "a bool", "a whole number", "text", ... for messages.
std::string typeOf(const nlohmann::json& v);

/// Where a piece of content sits, for error messages.
struct Where {
    std::string file;
    std::string object;
    std::string component;
    std::string field;

    /// Throws ContentError: "<file>: object '<o>', component '<c>', field '<f>': <problem>".
    [[noreturn]] void fail(const std::string& problem) const;
};

/// Refuses a node that is not a JSON object or that holds a key not in `allowed`.
void checkKeys(const nlohmann::json& node, std::initializer_list<const char*> allowed, const Where& where, const char* what);

/// A number within the limit every number in content keeps; `what` names a part of the value
/// ("x"), or is empty for the field's value itself.
float number(const nlohmann::json& v, const Where& where, const char* what);
long long wholeNumber(const nlohmann::json& v, const Where& where, const char* what, long long min, long long max);
Vec3 vec3(const nlohmann::json& v, const Where& where);
Rgba rgba(const nlohmann::json& v, const Where& where);
