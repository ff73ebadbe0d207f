#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

/// A material asset: a main colour and named colour properties such as "_EmissionColor".
class Material {
public:
    Material() = default;
    explicit Material(std::string name, Rgba color = {1, 1, 1, 1}) : name_(std::move(name)), color_(color) {}

    const std::string& name() const { return name_; }
    Rgba color() const { return color_; }
    void setColor(Rgba color) { color_ = color; }
    /// A named colour property; black when the material has none of that name.
    Rgba color(std::string_view property) const;
    void setColor(std::string_view property, Rgba color);
    bool hasProperty(std::string_view property) const { return properties_.find(property) != properties_.end(); }

private:
    std::string name_;
    Rgba color_{1, 1, 1, 1};
    std::map<std::string, Rgba, std::less<>> properties_;
};
