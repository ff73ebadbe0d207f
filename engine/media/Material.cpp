/*
 * Keeps colours by property name; reading a name that was never set gives opaque black and adds
 * nothing.
 */
#include "engine/media/Material.h"

Rgba Material::color(std::string_view property) const {
    auto it = properties_.find(property);
    return it == properties_.end() ? Rgba{0, 0, 0, 1} : it->second;
}

void Material::setColor(std::string_view property, Rgba color) {
    // The view is compared directly, so a string is built only for a new name.
    if (auto it = properties_.find(property); it != properties_.end())
        it->second = color;
    else
        properties_.emplace(std::string(property), color);
}
