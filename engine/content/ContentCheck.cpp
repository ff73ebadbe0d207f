#include "engine/content/ContentCheck.h"

#include "engine/core/Scene.h"

namespace {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

/// The requirements of `need` that `object` does not meet, as "a and b".
std::string unmet(const Need& need, const Component& self, const SceneObject& object) {
    std::string missing;
    for (const Requirement& r : need.requirements)
        if (!r.met(self, object)) missing += (missing.empty() ? "" : " and ") + r.what;
    return missing;
}

std::string describeAll(const Need& need) {
    std::string all;
    for (const Requirement& r : need.requirements) all += (all.empty() ? "" : " and ") + r.what;
    return all;
}

std::string because(const Need& need) { return need.why.empty() ? "" : " (" + need.why + ")"; }

class NeedCheck {
public:
    NeedCheck(const Scene& scene, std::vector<CheckFinding>& findings) : scene_(scene), findings_(findings) {}

    void check(const Component& self, const ComponentType& type, const Need& need) {
        const SceneObject& own = self.object();
        CheckFinding finding{scene_.file(), own.path(), type.name, {}, {}};
        auto report = [&](std::string problem) {
            finding.problem = std::move(problem);
            findings_.push_back(finding);
        };
        switch (need.place) {
            case Need::Place::Self:
                if (auto missing = unmet(need, self, own); !missing.empty())
                    report("needs " + missing + " on its own object" + because(need) + ": add " + missing + " to " + quoted(own.path()));
                break;
            case Need::Place::Child: {
                const auto index = static_cast<std::size_t>(need.child);
                if (index >= own.children().size()) {
                    report("needs a child " + std::to_string(need.child) + because(need) + ", but " + quoted(own.path()) + " has " +
                           std::to_string(own.children().size()) + (own.children().size() == 1 ? " child" : " children") +
                           ": add one" + (need.requirements.empty() ? "" : " with " + unmet(need, self, own)));
                    break;
                }
                const SceneObject& child = *own.children()[index];
                if (auto missing = unmet(need, self, child); !missing.empty())
                    report("needs " + missing + " on its child " + std::to_string(need.child) + " " + quoted(child.path()) +
                           because(need) + ": add " + missing + " there");
                break;
            }
            case Need::Place::Named: {
                const SceneObject* named = scene_.find(need.name);
                if (!named) {
                    bool inactive = false;
                    for (const SceneObject* o : scene_.objectsInOrder()) inactive = inactive || o->name() == need.name;
                    report("needs an object named " + quoted(need.name) + because(need) + ": " +
                           (inactive ? "the scene has one, but it starts inactive; make it active"
                                     : "the scene has none; add one (names are exact and case-sensitive)"));
                    break;
                }
                if (auto missing = unmet(need, self, *named); !missing.empty())
                    report("needs " + missing + " on " + quoted(named->path()) + because(need) + ": add " + missing + " to it");
                break;
            }
            case Need::Place::Field: {
                finding.field = need.name;
                const FieldSpec* field = type.field(need.name);
                const SceneObject* target = field && field->referenced ? field->referenced(self) : nullptr;
                if (!target) {
                    report("is empty" + because(need) + ": set it to " +
                           (need.requirements.empty() ? "an object" : "an object with " + unmet(need, self, own)));
                    break;
                }
                if (auto missing = unmet(need, self, *target); !missing.empty())
                    report("refers to " + quoted(target->path()) + ", which lacks " + missing + because(need) + ": add " +
                           missing + " to it");
                break;
            }
            case Need::Place::Anywhere: {
                bool found = false;
                for (const SceneObject* o : scene_.objectsInOrder())
                    found = found || (o->activeInHierarchy() && unmet(need, self, *o).empty());
                if (!found) {
                    report("needs an active object with " + describeAll(need) + " in the scene" + because(need) + ": add one");
                }
                break;
            }
            case Need::Place::Tagged: {
                bool tagged = false;
                for (const SceneObject* o : scene_.objectsInOrder()) tagged = tagged || o->tag() == need.name;
                if (!tagged)
                    report("no object is tagged " + quoted(need.name) + ": this " + type.name +
                           (need.why.empty() ? " never acts" : " " + need.why));
                break;
            }
        }
    }

private:
    const Scene& scene_;
    std::vector<CheckFinding>& findings_;
};

}  // namespace

std::string CheckFinding::line() const {
    std::string text = file;
    if (!object.empty()) text += ": object '" + object + "'";
    if (!component.empty()) text += ", component '" + component + "'";
    if (!field.empty()) text += ", field '" + field + "'";
    return text + ": " + problem;
}

std::vector<CheckFinding> checkNeeds(const Scene& scene, const ComponentRegistry& registry) {
    std::vector<CheckFinding> findings;
    NeedCheck check(scene, findings);
    for (const SceneObject* object : scene.objectsInOrder()) {
        for (const auto& component : object->components()) {
            const ComponentType* type = registry.find(component->typeName());
            if (!type) continue;
            for (const Need& need : type->needs)
                if (!need.applies || need.applies(*component)) check.check(*component, *type, need);
        }
    }
    return findings;
}
