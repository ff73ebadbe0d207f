/*
 * Answers lookups on the component types that `TypeBuilder` fills in, and builds the texts and
 * tests that go with them. The functions in `has` pair a phrase with a predicate on an object,
 * which a `Need` then carries among its requirements. The `json_text` overloads render plain
 * values for `FieldSpec::valueJson`, the vector and colour forms by way of the float one.
 */
#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Text.h"

// The result points into the `fields` vector, so declaring another field on this type can
// invalidate it.
const FieldSpec* ComponentType::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

std::vector<FixedValue> ComponentType::reliesOn() const {
    std::vector<FixedValue> all;
    for (const Need& need : needs) {
        if (need.place != Need::Place::Named) continue;
        const std::string what = "\"" + need.name + "\"";
        // Several needs of one named object give a single entry, with the first one's `why`; the
        // `fixed` values appended below are not compared.
        if (std::none_of(all.begin(), all.end(), [&](const FixedValue& v) { return v.what == what; })) all.push_back({what, need.why});
    }
    all.insert(all.end(), fixed.begin(), fixed.end());
    return all;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : types_) out.push_back(name);
    return out;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

std::shared_ptr<const std::string> configuredField(const Component& component, std::string_view field, int element) {
    std::string label = element >= 0 ? "element " + std::to_string(element) + " of " : std::string();
    label += "field '" + std::string(field) + "' of " + component.typeName() + " on " + component.object().path();
    return std::make_shared<const std::string>(std::move(label));
}

namespace has {

Requirement component(std::string type, int count) {
    const bool vowel = !type.empty() && std::string_view("AEIOUaeiou").find(type.front()) != std::string_view::npos;
    // Built before the capture below moves `type` away: "Animator" gives "an Animator" for a count
    // of 1 and "2 Animators" for 2.
    std::string what = count == 1 ? (vowel ? "an " : "a ") + type : std::to_string(count) + " " + type + "s";
    return {std::move(what), [type = std::move(type), count](const Component&, const SceneObject& object) {
                int found = 0;
                for (const auto& c : object.components()) found += c->typeName() == type;
                // The count is a minimum, so extra components of the type still meet the
                // requirement.
                return found >= count;
            }};
}

Requirement tag(std::string tag) {
    std::string what = "the tag '" + tag + "'";
    return {std::move(what), [tag = std::move(tag)](const Component&, const SceneObject& object) { return object.tag() == tag; }};
}

Requirement startsInactive() {
    return {"to start inactive (\"active\": false)", [](const Component&, const SceneObject& object) { return !object.activeSelf(); }};
}

}  // namespace has

namespace json_text {

std::string of(bool value) { return value ? "true" : "false"; }
std::string of(int value) { return std::to_string(value); }
std::string of(float value) { return numberText(value); }

std::string of(const std::string& value) {
    std::string out = "\"";
    // Bytes from 0x80 up, as in UTF-8 text, are copied unchanged: without the cast to unsigned
    // char, a signed char would make them negative and so escaped as control characters.
    for (char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string of(const Vec3& v) { return "[" + of(v.x) + ", " + of(v.y) + ", " + of(v.z) + "]"; }
std::string of(const Rgba& c) { return "[" + of(c.r) + ", " + of(c.g) + ", " + of(c.b) + ", " + of(c.a) + "]"; }

}  // namespace json_text
