#include "engine/content/ContentSchema.h"

#include <nlohmann/json.hpp>


using json = nlohmann::ordered_json;

namespace {

json defRef(const std::string& name) { return {{"$ref", "#/$defs/" + name}}; }

json listOf(json items) { return {{"type", "array"}, {"items", std::move(items)}}; }

json numbers(int least, int most) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", least}, {"maxItems", most}};
}

// The JSON a field of each kind takes (docs/content-format.md, "Field values").
json valueSchema(const FieldSpec& field) {
    const std::string& kind = field.kind;
    if (kind == "bool") return {{"type", "boolean"}};
    if (kind == "int") return {{"type", "integer"}};
    if (kind == "float") return {{"type", "number"}};
    if (kind == "text") return {{"type", "string"}};
    if (kind == "vector") return defRef("vector");
    if (kind == "colour") return defRef("colour");
    if (kind == "curve") return defRef("curve");
    if (kind == "call") return defRef("call");
    if (kind == "object list") return listOf({{"type", "string"}});
    // Objects, components and assets are named; null leaves the field empty.
    return {{"type", {"string", "null"}}};
}

std::string describe(const FieldSpec& field) {
    if (field.kind == "object" || field.kind == "object list" || field.kind == "call" || field.kind == "material" ||
        field.kind == "clip" || field.kind == "mesh" || field.kind == "curve")
        return field.kind;
    const bool plain = field.valueJson != nullptr;
    return plain ? field.kind : "a reference to an object with a " + field.kind;
}

json componentSchema(const ComponentType& type) {
    json properties;
    properties["type"] = {{"const", type.name}};
    properties["enabled"] = {{"type", "boolean"}, {"default", true}, {"description", "placed switched on (default) or off"}};
    const std::unique_ptr<Component> fresh = type.make();
    for (const FieldSpec& field : type.fields) {
        json schema = valueSchema(field);
        if (field.valueJson) schema["default"] = json::parse(field.valueJson(*fresh));
        schema["description"] = describe(field);
        properties[field.name] = std::move(schema);
    }
    json schema{{"type", "object"}, {"properties", std::move(properties)}, {"required", {"type"}}, {"additionalProperties", false}};
    std::string description = type.description;
    if (!type.operations.empty()) {
        std::string operations;
        for (const auto& [name, op] : type.operations) operations += (operations.empty() ? "" : ", ") + name;
        description += (description.empty() ? "" : ". ") + std::string("Operations for controls: ") + operations;
    }
    if (!description.empty()) schema["description"] = description;
    return schema;
}

}  // namespace

std::string sceneSchema(const ComponentRegistry& registry) {
    json defs;
    defs["vector"] = numbers(3, 3);
    defs["vector"]["description"] = "[x, y, z]";
    defs["colour"] = numbers(3, 4);
    defs["colour"]["description"] = "[r, g, b] or [r, g, b, a], each 0..1";
    defs["curve"] = listOf(numbers(2, 4));
    defs["curve"]["description"] = "keys [time, value] or [time, value, in tangent, out tangent]";

    json typeNames = json::array();
    for (const auto& [name, type] : registry.types()) typeNames.push_back(name);
    defs["call"] = {{"type", {"object", "null"}},
                    {"description", "binds a control to an operation of a component"},
                    {"properties",
                     {{"object", {{"type", "string"}}},
                      {"component", {{"enum", typeNames}}},
                      {"operation", {{"type", "string"}}},
                      {"argument", {{"type", {"string", "integer", "null"}}, {"description", "an object, or a whole number"}}}}},
                    {"required", {"object", "component", "operation"}},
                    {"additionalProperties", false}};

    json allOf = json::array();
    for (const auto& [name, type] : registry.types()) {
        defs["component." + name] = componentSchema(type);
        json when{{"properties", {{"type", {{"const", name}}}}}, {"required", {"type"}}};
        json branch;
        branch["if"] = std::move(when);
        branch["then"] = defRef("component." + name);
        allOf.push_back(std::move(branch));
    }
    defs["component"] = {{"type", "object"},
                         {"properties", {{"type", {{"enum", typeNames}, {"description", "the component type"}}}}},
                         {"required", {"type"}},
                         {"allOf", allOf}};

    defs["object"] = {{"type", "object"},
                      {"properties",
                       {{"name", {{"type", "string"}, {"description", "exact and case-sensitive; required unless a template gives it"}}},
                        {"tag", {{"type", "string"}, {"default", "Untagged"}}},
                        {"layer", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}, {"default", 0}}},
                        {"active", {{"type", "boolean"}, {"default", true}}},
                        {"position", defRef("vector")},
                        {"rotation", defRef("vector")},
                        {"scale", defRef("vector")},
                        {"components", listOf(defRef("component"))},
                        {"children", listOf(defRef("object"))},
                        {"template", {{"type", "string"}, {"description", "start as a copy of this template"}}},
                        {"note", {{"type", "string"}}}}},
                      {"additionalProperties", false}};
    defs["material"] = {{"type", "object"},
                        {"properties", {{"color", defRef("colour")}, {"colors", {{"type", "object"}, {"additionalProperties", defRef("colour")}}}}},
                        {"additionalProperties", false}};
    defs["clip"] = {{"type", "object"}, {"properties", {{"length", {{"type", "number"}}}}}, {"additionalProperties", false}};
    defs["mesh"] = {{"anyOf",
                     {{{"type", "string"}, {"description", "a built-in mesh"}},
                      {{"type", "object"},
                       {"properties",
                        {{"vertices", listOf(defRef("vector"))}, {"normals", listOf(defRef("vector"))}, {"triangles", listOf({{"type", "integer"}})}}},
                       {"additionalProperties", false}}}}};

    auto named = [](const char* def) { return json{{"type", "object"}, {"additionalProperties", defRef(def)}}; };
    json schema{{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                {"title", "Holdpoint scene file"},
                {"type", "object"},
                {"properties",
                 {{"name", {{"type", "string"}}},
                  {"note", {{"type", "string"}}},
                  {"objects", listOf(defRef("object"))},
                  {"templates", named("object")},
                  {"materials", named("material")},
                  {"clips", named("clip")},
                  {"meshes", named("mesh")}}},
                {"required", {"objects"}},
                {"additionalProperties", false},
                {"$defs", std::move(defs)}};
    return schema.dump(2) + "\n";
}
