/*
 * Writes the JSON Schema of a scene, assets or build file as indented text. contentSchema sets the
 * file's top level; scene and assets files also get $defs, which definitions builds from the
 * component registry. The helpers at the top each return one fragment, and larger fragments point
 * to shared ones by "$ref" instead of repeating them. A component's part comes from its FieldSpec
 * list: valueSchema gives the shape, a freshly made component the default, addRange the bounds and
 * describe the text. The ContentNames pointer decides whether names are free text or limited to a
 * list.
 */
#include "engine/content/ContentSchema.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Mesh.h"

using json = nlohmann::ordered_json;

namespace {

// In nlohmann-json a braced list whose every element is a [text, value] pair becomes an object,
// and another braced list an array. The double braces here therefore give {"$ref": "..."}, while
// {"type"} further down gives ["type"]. A pair of braces more or less can change the JSON without
// a compile error.
json defRef(const std::string& name) { return {{"$ref", "#/$defs/" + name}}; }

// Sets no length, so an empty list is valid.
json listOf(json items) { return {{"type", "array"}, {"items", std::move(items)}}; }

// numbers(3, 3) fixes the length at three; numbers(3, 4) lets the last one be left out. The
// numbers themselves are unbounded until a caller replaces "items", as definitions does for
// colours.
json numbers(int least, int most) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", least}, {"maxItems", most}};
}

// Works on its own copy of the schema. The text may stand beside a "$ref", because draft 2020-12
// applies a reference's neighbours too, so each use of a shared definition can have its own
// description.
json described(json schema, const std::string& description) {
    schema["description"] = description;
    return schema;
}

// A name the folder defines (kept once in $defs as "names.KIND"), or any text when the folder is
// not known; null leaves a field empty.
json nameOf(const ContentNames* names, const std::string& kind, bool nullable = true) {
    // Without names there are no "names.KIND" definitions, so nothing here may refer to one. A
    // nullable type becomes ["string", "null"], a required one just "string".
    if (!names) return {{"type", nullable ? json{"string", "null"} : json("string")}};
    if (!nullable) return defRef("names." + kind);
    return {{"anyOf", {defRef("names." + kind), {{"type", "null"}}}}};
}

// An object reference: a name or path the folder has, "." or "./Child...", or null.
json objectReference(const ContentNames* names, bool nullable = true) {
    if (!names) return nameOf(nullptr, "objects", nullable);
    // The list of names cannot hold relative references, as these depend on the object they are
    // written in. The pattern lets them through by form: "." and "./Door/Handle" match, "./" and
    // ".Door" do not. Whether the child exists shows only on loading.
    json choices = json::array({defRef("names.objects"),
                                {{"type", "string"}, {"pattern", "^\\.(/.+)?$"}, {"description", "\".\": the object itself; \"./Child\": one of its children"}}});
    if (nullable) choices.push_back({{"type", "null"}});
    return {{"anyOf", std::move(choices)}};
}

// The JSON a field of each kind takes (docs/content-format.md, "Field values").
json valueSchema(const FieldSpec& field, const ContentNames* names) {
    // Kinds are matched by their text, and whatever is left at the end is taken for an object or a
    // component type, since both are written as an object reference. A new kind of plain value
    // needs its own line above that, or the schema would ask for an object's name.
    const std::string& kind = field.kind;
    if (kind == "bool") return {{"type", "boolean"}};
    if (kind == "int") return {{"type", "integer"}};
    if (kind == "float") return {{"type", "number"}};
    if (kind == "text") return {{"type", "string"}};
    if (kind == "vector") return defRef("vector");
    if (kind == "colour") return defRef("colour");
    if (kind == "curve") return defRef("curve");
    if (kind == "call") return defRef("call");
    if (kind == "material") return nameOf(names, "materials");
    if (kind == "clip") return nameOf(names, "clips");
    if (kind == "mesh") return nameOf(names, "meshes");
    // Entries of a list may not be null, as readObjects in SceneBuild takes only text there.
    if (kind == "object list") return listOf(objectReference(names, false));
    // An object, or a component by the object that carries it.
    return objectReference(names);
}

// What the field means and its unit, then what its value names or holds.
std::string describe(const FieldSpec& field) {
    // A description "reach" with the unit "units" gives "reach (units)"; for the kind "object" the
    // text goes on with "; an object". Without description and unit, the last part stands alone.
    std::string text = field.description;
    if (!field.unit.empty()) text += " (" + field.unit + ")";
    std::string what;
    // The layer mask flag wins over the kind. A field without valueJson that none of the named
    // kinds caught is taken for a component reference; its kind is then the type's name, whose
    // first letter picks the article: "an Animator", "a Camera".
    if (field.layerMask) what = "a layer mask: bit n stands for layer n, so layer 9 is 512";
    else if (field.kind == "object") what = "an object";
    else if (field.kind == "object list") what = "a list of objects";
    else if (field.kind == "material" || field.kind == "clip" || field.kind == "mesh") what = "the name of a " + field.kind;
    else if (field.kind == "curve") what = "a curve";
    else if (field.kind == "call") what = "a call of an operation";
    else if (!field.valueJson) what = std::string("a reference to an object with ") + (std::string_view("AEIOU").find(field.kind.front()) == std::string_view::npos ? "a " : "an ") + field.kind;
    if (what.empty()) return text;
    return text.empty() ? what : text + "; " + what;
}

// A bound as JSON: a whole number without a fraction, as an int field's would be written.
json bound(double value) {
    // nlohmann-json writes a double with a fraction even when it is whole, so 180 would come out
    // as 180.0. The cast gives 180, while 0.5 differs from its floor, 0, and stays a double.
    if (value == std::floor(value)) return static_cast<std::int64_t>(value);
    return value;
}

// The range a field's check holds its value to; a vector's holds each coordinate.
void addRange(const FieldSpec& field, json& schema) {
    // range starts as null, and update below accepts only an object, so a field without bounds has
    // to leave here.
    if (!field.minimum && !field.maximum) return;
    json range;
    // Only the lower bound can be excluded. A range of 0 to 1 with its minimum excluded becomes
    // exclusiveMinimum 0 and maximum 1: 0 is refused and 1 accepted.
    if (field.minimum) range[field.minimumExcluded ? "exclusiveMinimum" : "minimum"] = bound(*field.minimum);
    if (field.maximum) range["maximum"] = bound(*field.maximum);
    // A vector's schema is a "$ref", so its bounds go into a neighbouring "items", which adds to
    // the shared [x, y, z] definition without changing it. Written directly beside the "$ref" they
    // would have no effect, since minimum and maximum test numbers and not lists.
    if (field.kind == "vector") schema["items"] = range;
    else schema.update(range);
}

// Allows "type", "enabled" and the type's fields; additionalProperties refuses other keys. Only
// "type" is required, because a field left out keeps the default its component was made with.
json componentSchema(const ComponentType& type, const ContentNames* names) {
    json properties;
    properties["type"] = {{"const", type.name}};
    properties["enabled"] = {{"type", "boolean"}, {"default", true}, {"description", "placed switched on (default) or off"}};
    // A component is made just to read its default values, so the schema's defaults follow the
    // code and need no second list. The arenas are declared first and so destroyed last, after the
    // component made with them.
    ComponentArenas scratch;
    const ComponentPtr<> fresh = type.make(scratch);
    for (const FieldSpec& field : type.fields) {
        json schema = valueSchema(field, names);
        // valueJson returns the default as JSON text, hence the parse, which throws on text that
        // is not valid JSON. A field without valueJson shows no default.
        if (field.valueJson) schema["default"] = json::parse(field.valueJson(*fresh));
        addRange(field, schema);
        if (field.layerMask) schema["format"] = "layer-mask";
        schema["description"] = describe(field);
        properties[field.name] = std::move(schema);
    }
    json schema{{"type", "object"}, {"properties", std::move(properties)}, {"required", {"type"}}, {"additionalProperties", false}};
    std::string description = type.description;
    // Operations are not keys of a component, so within its own schema only the description tells
    // of them. callSchema lists them again for the calls that use them.
    if (!type.operations.empty()) {
        std::string operations;
        for (const auto& [name, op] : type.operations) operations += (operations.empty() ? "" : ", ") + name;
        description += (description.empty() ? "" : ". ") + std::string("Operations for controls: ") + operations;
    }
    if (!description.empty()) schema["description"] = description;
    return schema;
}

// A call names a type with operations and one of its operations, with the argument that takes.
json callSchema(const ComponentRegistry& registry, const ContentNames* names) {
    // perType collects two sorts of rule: one for each operation, tying "argument" to what it
    // takes, and one for each type, limiting "operation" to that type's names. A type with three
    // operations adds four entries.
    json typeNames = json::array();
    json perType = json::array();
    for (const auto& [name, type] : registry.types()) {
        // A type without operations cannot be the target of a call, so it is not offered as a
        // "component".
        if (type.operations.empty()) continue;
        typeNames.push_back(name);
        json operations = json::array();
        for (const auto& [operation, spec] : type.operations) {
            operations.push_back(operation);
            // Null passes in each case, since the loader treats a null argument like one left out.
            // For an operation that takes nothing, null is all that passes.
            json argument = spec.argument == ArgumentKind::Int      ? json{{"type", {"integer", "null"}}}
                            : spec.argument == ArgumentKind::Object ? objectReference(names)
                                                                    : json{{"type", "null"}};
            // "required" belongs in the condition. "properties" also passes when a key is absent,
            // so without it the "then" part would apply to a call that has not named its component
            // or operation yet.
            perType.push_back({{"if", {{"properties", {{"component", {{"const", name}}}, {"operation", {{"const", operation}}}}},
                                       {"required", {"component", "operation"}}}},
                               {"then", {{"properties", {{"argument", std::move(argument)}}}}}});
        }
        // Stands after the inner loop because operations is complete only then, and is moved away
        // here.
        perType.push_back({{"if", {{"properties", {{"component", {{"const", name}}}}}, {"required", {"component"}}}},
                           {"then", {{"properties", {{"operation", {{"enum", std::move(operations)}}}}}}}});
    }
    // A call may be null, which the loader reads as an empty call. "properties", "required" and
    // "allOf" with these conditions restrict objects only, so null passes them all.
    return {{"type", {"object", "null"}},
            {"description", "binds a control to an operation of a component"},
            {"properties",
             {{"object", described(objectReference(names, false), "the object that carries the component")},
              {"component", {{"enum", typeNames}, {"description", "a component type with operations"}}},
              {"operation", {{"type", "string"}, {"description", "one of the type's operations"}}},
              {"argument", {{"description", "an object for an operation that takes one, a whole number for one that takes a number; "
                                            "left out for one that takes nothing"}}}}},
            {"required", {"object", "component", "operation"}},
            {"additionalProperties", false},
            {"allOf", std::move(perType)}};
}

// What a scene file and the assets file share: values, components, objects and assets.
json definitions(const ComponentRegistry& registry, const ContentNames* names) {
    // Each "#/$defs/..." reference written by the helpers needs its entry here under exactly that
    // key.
    json defs;
    defs["vector"] = described(numbers(3, 3), "[x, y, z]");
    defs["colour"] = numbers(3, 4);
    // Replaces the unbounded items that numbers() gave, so each channel keeps to the range that
    // rgba accepts on loading.
    defs["colour"]["items"] = {{"type", "number"}, {"minimum", 0}, {"maximum", 1}};
    defs["colour"]["description"] = "[r, g, b] or [r, g, b, a], each 0 to 1";
    defs["curve"] = described(listOf(numbers(2, 4)), "keys [time, value] or [time, value, in tangent, out tangent]");
    defs["call"] = callSchema(registry, names);
    // The same condition as in nameOf and objectReference, so the "names.KIND" entries exist
    // whenever something refers to them.
    if (names) {
        const std::pair<const char*, const std::vector<std::string>*> lists[] = {
            {"objects", &names->objects}, {"materials", &names->materials}, {"clips", &names->clips},
            {"meshes", &names->meshes},   {"templates", &names->templates}};
        for (const auto& [kind, list] : lists)
            defs[std::string("names.") + kind] = {{"enum", *list}, {"description", std::string("the ") + kind + " of the content folder"}};
    }

    json typeNames = json::array();
    for (const auto& [name, type] : registry.types()) typeNames.push_back(name);
    json allOf = json::array();
    for (const auto& [name, type] : registry.types()) {
        // For a type "Light" this makes the definition "component.Light" and a rule that applies
        // it when "type" is "Light". A component is thus held to the fields of its own type only.
        defs["component." + name] = componentSchema(type, names);
        allOf.push_back({{"if", {{"properties", {{"type", {{"const", name}}}}}, {"required", {"type"}}}},
                         {"then", defRef("component." + name)}});
    }
    // additionalProperties is left to the "component.NAME" definitions. Set here, it would see
    // only "type" among its neighbours and refuse every field.
    defs["component"] = {{"type", "object"},
                         {"properties", {{"type", {{"enum", typeNames}, {"description", "the component type"}}}}},
                         {"required", {"type"}},
                         {"allOf", std::move(allOf)}};

    // A template may leave the name to the objects made from it; an object may not.
    defs["template"] = {
        {"type", "object"},
        {"properties",
         {{"name", {{"type", "string"}, {"description", "exact and case-sensitive; code and references look objects up by it"}}},
          {"tag", {{"type", "string"}, {"default", "Untagged"}, {"description", "its one tag"}}},
          {"layer", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}, {"default", 0}, {"description", "0 to 31; taps and rays skip 2"}}},
          {"active", {{"type", "boolean"}, {"default", true}, {"description", "whether it starts active"}}},
          {"position", described(defRef("vector"), "relative to the parent (units)")},
          {"rotation", described(defRef("vector"), "Euler angles relative to the parent, about z, then x, then y (degrees)")},
          {"scale", described(defRef("vector"), "per axis, relative to the parent")},
          {"components", described(listOf(defRef("component")), "its components, in order")},
          {"children", described(listOf(defRef("object")), "its child objects, in order")},
          {"template", described(nameOf(names, "templates", false), "start as a copy of this template")},
          {"note", {{"type", "string"}, {"description", "free text for the designer"}}}}},
        {"additionalProperties", false}};
    // Takes over everything from "template" and adds one condition: without a "template" key the
    // object needs a "name". So {"template": "Lamp"} is valid as it stands and {} is not.
    defs["object"] = {{"$ref", "#/$defs/template"},
                      {"if", {{"not", {{"required", {"template"}}}}}},
                      {"then", {{"required", {"name"}}}}};
    defs["material"] = {{"type", "object"},
                        {"properties",
                         {{"color", described(defRef("colour"), "the main colour")},
                          {"colors", {{"type", "object"}, {"additionalProperties", defRef("colour")}, {"description", "named colour properties, as \"_EmissionColor\""}}}}},
                        {"additionalProperties", false}};
    defs["clip"] = {{"type", "object"},
                    {"properties", {{"length", {{"type", "number"}, {"minimum", 0}, {"description", "its length (seconds)"}}}}},
                    {"additionalProperties", false}};
    // A text can match only the first choice and an object only the second, so a mesh is either
    // named or given as geometry.
    defs["mesh"] = {{"anyOf",
                     {{{"enum", Mesh::builtInNames()}, {"description", "a built-in mesh"}},
                      {{"type", "object"},
                       {"properties",
                        {{"vertices", listOf(defRef("vector"))},
                         {"normals", described(listOf(defRef("vector")), "one a vertex, when given")},
                         {"triangles", described(listOf({{"type", "integer"}, {"minimum", 0}}), "three vertex indices a triangle")}}},
                       {"required", {"vertices", "triangles"}},
                       {"additionalProperties", false}}}}};
    return defs;
}

json namedMap(const char* def, const char* description) {
    // The names are the designer's own and cannot be listed as properties. additionalProperties
    // instead holds the value under whatever name to the given definition.
    return {{"type", "object"}, {"additionalProperties", defRef(def)}, {"description", description}};
}

json fileSchema(const char* title, json properties, json required, json defs) {
    json schema{{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                {"title", title},
                {"type", "object"},
                {"properties", std::move(properties)},
                {"required", std::move(required)},
                {"additionalProperties", false}};
    // The build file passes nullptr, which becomes a JSON null, and so gets no "$defs".
    if (!defs.is_null()) schema["$defs"] = std::move(defs);
    return schema;
}

json assetMaps() {
    // Both scene and assets files take these four maps, so a scene can define assets of its own.
    return {{"materials", namedMap("material", "materials by name")},
            {"clips", namedMap("clip", "sound clips by name")},
            {"meshes", namedMap("mesh", "meshes by name")},
            {"templates", namedMap("template", "object templates by name")}};
}

}  // namespace

// Another kind of file needs its own case; without one schema stays null and the text returned is
// just "null".
std::string contentSchema(SchemaOf file, const ComponentRegistry& registry, const ContentNames* names) {
    const json note{{"type", "string"}, {"description", "free text for the designer"}};
    json schema;
    switch (file) {
        case SchemaOf::Scene: {
            // ordered_json keeps keys in the order they are added, so the name, note and objects
            // come before the asset maps in the printed schema.
            json properties{{"name", {{"type", "string"}, {"description", "the scene's name"}}},
                            {"note", note},
                            {"objects", described(listOf(defRef("object")), "the root objects, in order")}};
            properties.update(assetMaps());
            schema = fileSchema("Holdpoint scene file", std::move(properties), json::array({"objects"}), definitions(registry, names));
            break;
        }
        case SchemaOf::Assets: {
            json properties{{"note", note}};
            properties.update(assetMaps());
            // json::array() says that nothing is required. Empty braces would give null, which is
            // not a valid value for "required".
            schema = fileSchema("Holdpoint assets file", std::move(properties), json::array(), definitions(registry, names));
            break;
        }
        case SchemaOf::Build:
            schema = fileSchema(
                "Holdpoint build file",
                {{"scenes",
                  {{"type", "array"},
                   {"items", {{"type", "string"}}},
                   {"minItems", 1},
                   {"description", "the scene files in build order: 0 the loading screen, 1 the start menu, 2 and up the levels"}}},
                 {"firstLevel",
                  {{"type", "integer"},
                   {"minimum", 0},
                   {"default", 2},
                   {"description", "the build index of the first level, the one the start menu's play opens; the scenes before it are screens and menus"}}},
                 {"assets", {{"type", "string"}, {"description", "the shared assets file, relative to the content folder"}}},
                 {"settings",
                  {{"type", "object"},
                   {"properties",
                    {{"queriesHitTriggers",
                      {{"type", "boolean"}, {"default", false}, {"description", "whether taps, rays and other queries hit trigger volumes"}}}}},
                   {"additionalProperties", false}}},
                 {"note", note}},
                json::array({"scenes"}), nullptr);
            break;
    }
    return schema.dump(2) + "\n";
}
