#include "engine/core/ComponentRegistry.h"

const FieldSpec* ComponentType::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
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
