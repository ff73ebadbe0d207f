#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

struct Where;

/// How messages name an object: its path, or where it sits when it has no name yet
/// ("Canvas/children[2]", "objects[4]").
std::string objectPath(const nlohmann::json& object, const std::string& parentPath, std::size_t index);

/// Expands object templates in place: an object with "template" starts as a copy of that
/// template and the keys it gives itself replace the template's. Also holds a scene to the
/// nesting and size limits, so that nothing later walks deeper or builds more than they allow.
class TemplateExpansion {
public:
    TemplateExpansion(const std::map<std::string, nlohmann::json>& templates, const nlohmann::json& document,
                      const std::string& file);

    void expand(nlohmann::json& object, const std::string& parentPath, int depth, std::size_t index);

private:
    void applyTemplate(nlohmann::json& object, const Where& where);

    const std::map<std::string, nlohmann::json>& templates_;
    const std::string& file_;
    std::size_t budget_;
    int objects_ = 0;
};
