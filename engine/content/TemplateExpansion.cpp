/*
 * Expands templates depth first: each object is merged with its chain of templates, then its
 * children are visited, including those the merge has just brought in, so templates used inside
 * templates are expanded too. The object count and the remaining budget belong to the instance and
 * run on across calls to `expand`. The budget is set from the document's size at construction, and
 * a merge is paid for before anything is copied.
 */
#include "engine/content/TemplateExpansion.h"

#include <vector>

#include "engine/content/ContentJson.h"
#include "engine/content/ContentValues.h"
#include "engine/core/Text.h"

using json = nlohmann::json;

namespace {

// How many JSON values `root` holds, itself included; walked with a stack of its own.
std::size_t valueCount(const json& root) {
    // Keys are not counted: {"a": [1, 2]} gives 4, for the object, the list and the two numbers.
    std::size_t count = 0;
    std::vector<const json*> todo{&root};
    while (!todo.empty()) {
        const json* v = todo.back();
        todo.pop_back();
        ++count;
        if (v->is_structured())
            for (const auto& child : *v) todo.push_back(&child);
    }
    return count;
}

}  // namespace

std::string objectPath(const json& object, const std::string& parentPath, std::size_t index) {
    const std::string prefix = parentPath.empty() ? "" : parentPath + "/";
    if (object.is_object())
        if (auto name = object.find("name"); name != object.end() && name->is_string()) return prefix + name->get<std::string>();
    return parentPath.empty() ? "objects[" + std::to_string(index) + "]" : prefix + "children[" + std::to_string(index) + "]";
}

TemplateExpansion::TemplateExpansion(const std::map<std::string, json>& templates, const json& document, const std::string& file)
    : templates_(templates), file_(file), budget_(ContentLimits::kExpansionFactor * valueCount(document) + ContentLimits::kExpansionSpare) {}

void TemplateExpansion::expand(json& object, const std::string& parentPath, int depth, std::size_t index) {
    Where where{file_, objectPath(object, parentPath, index), {}, {}};
    if (!object.is_object()) where.fail("every entry of 'objects' and 'children' must be a JSON object");
    if (++objects_ > ContentLimits::kSceneObjects)
        where.fail("the scene has more than " + std::to_string(ContentLimits::kSceneObjects) + " objects");
    if (object.contains("template")) applyTemplate(object, where);
    // Worked out again because the template may have supplied the name, which the children's paths
    // must start with.
    const std::string path = objectPath(object, parentPath, index);
    auto children = object.find("children");
    if (children == object.end()) return;
    where.object = path;
    if (!children->is_array()) where.fail("'children' must be a list of objects");
    // An empty list passes even at the deepest level. This also ends the recursion when a
    // template's children use that same template, which the chain check below can't see.
    if (!children->empty() && depth + 1 >= ContentLimits::kObjectDepth)
        where.fail("objects nest deeper than " + std::to_string(ContentLimits::kObjectDepth) + " levels here");
    for (std::size_t i = 0; i < children->size(); ++i) expand((*children)[i], path, depth + 1, i);
}

void TemplateExpansion::applyTemplate(json& object, const Where& where) {
    // The chain of templates, each starting from the next: at most a few deep.
    std::vector<const json*> chain;
    for (const json* at = &object; at->contains("template");) {
        const json& name = (*at)["template"];
        if (!name.is_string()) where.fail("'template' must be the name of a template");
        // Tested before the push, so a chain of 17 templates passes and an eighteenth fails.
        if (chain.size() > 16) where.fail("templates nest too deeply (a template that uses itself?)");
        auto found = templates_.find(name.get<std::string>());
        if (found == templates_.end()) {
            std::vector<std::string> names;
            for (const auto& [n, t] : templates_) names.push_back(n);
            where.fail("no template named '" + name.get<std::string>() + "' (" +
                       nearestFirst(name.get<std::string>(), names, "templates") + ")");
        }
        if (!found->second.is_object()) where.fail("template '" + found->first + "' must be a JSON object");
        chain.push_back(&found->second);
        at = &found->second;
    }
    // Each link is charged in full, even for keys that a nearer one will replace.
    for (const json* t : chain) {
        const std::size_t weight = valueCount(*t);
        if (weight > budget_) where.fail("its templates expand to more than the scene may hold");
        budget_ -= weight;
    }
    // Merged from the farthest template to the nearest, then the object: B {x:4, y:5, z:6} under A
    // {x:2, y:3} under an object {x:1} gives {x:1, y:3, z:6}. Values are replaced whole, so an
    // object's own "children" list drops the template's list.
    json result = *chain.back();
    for (auto t = chain.rbegin() + 1; t != chain.rend(); ++t)
        for (const auto& [key, value] : (*t)->items()) result[key] = value;
    for (auto& [key, value] : object.items()) result[key] = std::move(value);
    // The object's own keys brought this one back, so it can go only after the merge.
    result.erase("template");
    object = std::move(result);
}
