#include "engine/core/ComponentRegistry.h"

const FieldSpec* ComponentType::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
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
    std::string what = count == 1 ? (vowel ? "an " : "a ") + type : std::to_string(count) + " " + type + "s";
    return {std::move(what), [type = std::move(type), count](const Component&, const SceneObject& object) {
                int found = 0;
                for (const auto& c : object.components()) found += c->typeName() == type;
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
