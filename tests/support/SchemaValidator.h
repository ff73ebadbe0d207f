/*
 * Walks a schema and a document together from the root and gathers mismatches in one list instead
 * of stopping at the first. check follows references through resolve, then calls itself for
 * members, elements and combined schemas, while holds runs the same walk on a separate list to get
 * a plain yes or no. Mismatches in the document become fault lines; a type, keyword or reference
 * form outside the subset throws std::runtime_error instead.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// Checks a JSON document against the subset of JSON Schema that `holdpoint schema` writes:
/// $ref into $defs, type, const, enum, properties, additionalProperties, required, items,
/// minItems, maxItems, minimum, maximum, allOf, anyOf, if/then. Returns one line per fault,
/// "<path>: <what>", empty when the document holds.
class SchemaValidator {
public:
    explicit SchemaValidator(nlohmann::json schema) : root_(std::move(schema)) {}

    std::vector<std::string> validate(const nlohmann::json& document) const {
        std::vector<std::string> faults;
        check(root_, document, "", faults);
        return faults;
    }

private:
    // Follows references until a schema has none, so a definition may itself be a $ref.
    // "#/$defs/color" looks up "color" in root_, and at() throws if that name is absent. Keywords
    // beside a $ref have no effect, because only the target is returned.
    const nlohmann::json& resolve(const nlohmann::json& schema) const {
        if (!schema.contains("$ref")) return schema;
        const std::string ref = schema["$ref"];
        const std::string prefix = "#/$defs/";
        if (ref.rfind(prefix, 0) != 0) throw std::runtime_error("unsupported $ref " + ref);
        return resolve(root_.at("$defs").at(ref.substr(prefix.size())));
    }

    // An integer also passes as "number", but 2.0 is held as a float and does not pass as
    // "integer".
    static bool isType(const nlohmann::json& value, const std::string& type) {
        if (type == "object") return value.is_object();
        if (type == "array") return value.is_array();
        if (type == "string") return value.is_string();
        if (type == "integer") return value.is_number_integer();
        if (type == "number") return value.is_number();
        if (type == "boolean") return value.is_boolean();
        if (type == "null") return value.is_null();
        throw std::runtime_error("unsupported type " + type);
    }

    // The faults land in a local list, so a failed anyOf form or if condition leaves none in the
    // caller's result.
    bool holds(const nlohmann::json& schema, const nlohmann::json& value, const std::string& path) const {
        std::vector<std::string> faults;
        check(schema, value, path, faults);
        return faults.empty();
    }

    void check(const nlohmann::json& given, const nlohmann::json& value, const std::string& path,
               std::vector<std::string>& faults) const {
        const nlohmann::json& schema = resolve(given);
        // The root's empty path prints as "/"; the first element of an array under "a" prints as
        // "/a/0".
        auto fault = [&](const std::string& what) { faults.push_back((path.empty() ? "/" : path) + ": " + what); };
        // Keywords for one kind of value pass over other kinds: minItems accepts a string, and it
        // takes a type rule to reject it.
        for (const auto& [key, rule] : schema.items()) {
            if (key == "type") {
                bool any = false;
                // A single type name is wrapped in an array so that both forms share this loop;
                // one match is enough.
                for (const auto& t : rule.is_array() ? rule : nlohmann::json::array({rule})) any = any || isType(value, t);
                if (!any) fault("expected " + rule.dump() + ", not " + value.dump());
            } else if (key == "const") {
                if (value != rule) fault("expected " + rule.dump());
            } else if (key == "enum") {
                if (std::find(rule.begin(), rule.end(), value) == rule.end()) fault(value.dump() + " is not one of the known values");
            } else if (key == "required") {
                if (value.is_object())
                    for (const auto& name : rule)
                        if (!value.contains(name.get<std::string>())) fault("missing " + name.dump());
            } else if (key == "properties" || key == "additionalProperties") {
                // Both are handled once, on "properties" or, without it, on "additionalProperties".
                if (!value.is_object() || (key == "additionalProperties" && schema.contains("properties"))) continue;
                // Without "properties" no key is known, so each one falls to the
                // additionalProperties rule.
                const nlohmann::json none = nlohmann::json::object();
                const nlohmann::json& known = key == "properties" ? rule : none;
                for (const auto& [name, item] : value.items()) {
                    if (known.contains(name)) check(known[name], item, path + "/" + name, faults);
                    else if (schema.contains("additionalProperties")) {
                        // false refuses the key, an object is a schema for its value, and true
                        // accepts it. If only "a" is known and extras are false, {"b": 1} gives
                        // "/: unknown key 'b'".
                        const auto& extra = schema["additionalProperties"];
                        if (extra.is_boolean() && !extra.get<bool>()) fault("unknown key '" + name + "'");
                        else if (extra.is_object()) check(extra, item, path + "/" + name, faults);
                    }
                }
            } else if (key == "items") {
                if (value.is_array())
                    for (std::size_t i = 0; i < value.size(); ++i) check(rule, value[i], path + "/" + std::to_string(i), faults);
            } else if (key == "minItems" || key == "maxItems") {
                if (value.is_array() && (key == "minItems" ? value.size() < rule.get<std::size_t>() : value.size() > rule.get<std::size_t>()))
                    fault(std::to_string(value.size()) + " items");
            } else if (key == "minimum" || key == "maximum") {
                if (value.is_number() && (key == "minimum" ? value.get<double>() < rule.get<double>() : value.get<double>() > rule.get<double>()))
                    fault(value.dump() + " is out of range");
            } else if (key == "allOf") {
                for (const auto& part : rule) check(part, value, path, faults);
            } else if (key == "anyOf") {
                bool any = false;
                // Once one form holds, the later ones are not tried.
                for (const auto& part : rule) any = any || holds(part, value, path);
                if (!any) fault("matches none of the allowed forms");
            } else if (key == "if") {
                // A condition that does not hold is no fault; it only leaves "then" unapplied.
                if (holds(rule, value, path) && schema.contains("then")) check(schema["then"], value, path, faults);
            } else if (key == "then" || key == "$defs" || key == "$schema" || key == "title" || key == "description" ||
                       key == "default") {
            } else {
                // Throwing keeps a rule that cannot be checked from passing silently.
                throw std::runtime_error("unsupported keyword " + key);
            }
        }
    }

    nlohmann::json root_;
};
