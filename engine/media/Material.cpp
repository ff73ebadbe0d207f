#include "engine/media/Material.h"

Rgba Material::color(std::string_view property) const {
    auto it = properties_.find(property);
    return it == properties_.end() ? Rgba{0, 0, 0, 1} : it->second;
}

void Material::setColor(std::string_view property, Rgba color) {
    auto it = properties_.find(property);
    if (it == properties_.end())
        properties_.emplace(std::string(property), color);
    else
        it->second = color;
}
