/*
 * Looks through a built scene for mistakes in its content and returns them as a list of findings.
 * checkScene walks the objects in order and holds each component against its registered type:
 * first the needs, then the rules, then the units of its fields. Placement comes last and once,
 * because it compares objects with each other. Unmet needs are plain findings, while the unit and
 * placement checks rest on plausibility and so only warn.
 */
#include "engine/content/ContentCheck.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Text.h"

namespace {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

/// The requirements of `need` that `object` does not meet, as "a and b".
std::string unmet(const Need& need, const Component& self, const SceneObject& object) {
    // An empty result means the need is met, and the callers branch on that. With two requirements
    // unmet the text reads "a and b", ready to be set into a message.
    std::string missing;
    for (const Requirement& r : need.requirements)
        if (!r.met(self, object)) missing += (missing.empty() ? "" : " and ") + r.what;
    return missing;
}

// Lists the requirements without testing them, for a need that any object may meet and that has no
// single object to compare with.
std::string describeAll(const Need& need) {
    std::string all;
    for (const Requirement& r : need.requirements) all += (all.empty() ? "" : " and ") + r.what;
    return all;
}

std::string because(const Need& need) { return need.why.empty() ? "" : " (" + need.why + ")"; }

// Tests one need of one component at a time, choosing the object to examine by the need's place.
// It keeps references to the scene and the caller's list, so both must outlive it.
class NeedCheck {
public:
    NeedCheck(const Scene& scene, std::vector<CheckFinding>& findings) : scene_(scene), findings_(findings) {}

    void check(const Component& self, const ComponentType& type, const Need& need) {
        const SceneObject& own = self.object();
        CheckFinding finding{scene_.file(), own.path(), type.name, {}, {}};
        // Pushes a copy of the prepared finding, so one need can report more than once, as a named
        // lookup can. Anything set on finding before the call, such as the field, goes into the
        // copy.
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
                // Children count from 0: a need for child 2 requires at least three children.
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
                    // The lookup found nothing, so every object is compared by name, inactive ones
                    // included. This tells a missing object from one that only starts inactive,
                    // which call for different repairs.
                    bool inactive = false;
                    for (const SceneObject* o : scene_.objectsInOrder()) inactive = inactive || o->name() == need.name;
                    report("needs an object named " + quoted(need.name) + because(need) + ": " +
                           (inactive ? "the scene has one, but it starts inactive; make it active"
                                     : "the scene has none; add one (names are exact and case-sensitive)"));
                    break;
                }
                if (auto missing = unmet(need, self, *named); !missing.empty())
                    report("needs " + missing + " on " + quoted(named->path()) + because(need) + ": add " + missing + " to it");
                // Separate from the test above: an object found by name may lack a requirement and
                // also share its name, and then both are reported.
                if (const int active = activeNamed(need.name); active > 1)
                    report("looks up the object named " + quoted(need.name) + because(need) + ", but " + std::to_string(active) +
                           " active objects have that name and the lookup takes the first, " + quoted(named->path()) +
                           ": give the others different names");
                break;
            }
            case Need::Place::Field: {
                finding.field = need.name;
                const FieldSpec* field = type.field(need.name);
                // A field the type does not know, or one that has no way to give its object, is
                // treated like an empty reference.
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
                // One active object must meet all the requirements by itself; two objects that
                // each meet half of them do not count.
                bool found = false;
                for (const SceneObject* o : scene_.objectsInOrder())
                    found = found || (o->activeInHierarchy() && unmet(need, self, *o).empty());
                if (!found) {
                    report("needs an active object with " + describeAll(need) + " in the scene" + because(need) + ": add one");
                }
                break;
            }
            case Need::Place::Tagged: {
                // Inactive objects count here as well. In this case the need's reason is not put
                // in brackets but completes the sentence after the component's name, so it has to
                // read as a verb phrase like "never acts".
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
    int activeNamed(const std::string& name) const {
        int count = 0;
        for (const SceneObject* o : scene_.objectsInOrder()) count += o->activeInHierarchy() && o->name() == name;
        return count;
    }

    const Scene& scene_;
    std::vector<CheckFinding>& findings_;
};

// The limit itself still passes: 300 seconds is accepted and 301 warns.
constexpr double kMostPlausibleSeconds = 300;
// The limit itself already warns, unlike the one for seconds.
constexpr double kLeastPlausibleHeavyMass = 100;
// Rounded up slightly, so that an angle of exactly two pi still counts as within a turn.
constexpr double kTurn = 6.2832;  // a whole turn in radians
// An object this far from the middle of its level, and far beyond where the rest lie, was
// likely placed in other units.
constexpr double kFarFromTheLevel = 100;

// The tolerance absorbs float error: 2.0004 counts as whole, 1.57 does not.
bool whole(double value) { return std::abs(value - std::round(value)) < 1e-3; }

// Angles in degrees that all look like radians: within a turn, and not all whole numbers.
bool looksLikeRadians(const std::vector<double>& angles) {
    // For example 0, 1.57, 0 looks like radians. 0, 90, 0 does not, because 90 exceeds a turn, and
    // neither does 0, 2, 0, because all are whole. No rotation at all passes for the same reason.
    // A true tilt of 2.5 degrees is caught too, which is why callers only warn.
    bool fractional = false;
    for (double a : angles) {
        if (std::abs(a) > kTurn) return false;
        fractional = fractional || !whole(a);
    }
    return fractional;
}

// Shows what the values would be in degrees, so the author can compare: 1.57 comes out as about
// 89.95.
std::string radiansProblem(const std::vector<double>& angles) {
    std::string degrees;
    for (double a : angles) degrees += (degrees.empty() ? "" : ", ") + numberText(static_cast<float>(a * 180 / 3.14159265358979));
    return "every angle is under a whole turn in radians: angles are in degrees (in radians that would be " + degrees + ")";
}

// Values that the unit of their field makes implausible.
void checkUnits(const Component& self, const ComponentType& type, const std::string& file, std::vector<CheckFinding>& findings) {
    for (const FieldSpec& field : type.fields) {
        // A field without a unit, or without a way to read its value as JSON, cannot be judged.
        if (field.unit.empty() || !field.valueJson) continue;
        const nlohmann::json value = nlohmann::json::parse(field.valueJson(self));
        auto warn = [&](std::string problem) {
            findings.push_back({file, self.object().path(), type.name, field.name, std::move(problem), true});
        };
        if (field.unit == units::seconds && value.is_number() && value.get<double>() > kMostPlausibleSeconds)
            warn("is " + value.dump() + " seconds, over five minutes: durations are in seconds, not milliseconds");
        if (field.unit == units::mass && value.is_number() && value.get<double>() >= kLeastPlausibleHeavyMass)
            warn("is " + value.dump() + " kg: a body in the hundreds pushes everything it meets aside (a prop weighs about 1)");
        // Only lists of angles are judged; a single number in degrees is left alone. The elements
        // must be numbers, as get<double> throws on anything else.
        if (field.unit == units::degrees && value.is_array()) {
            std::vector<double> angles;
            for (const auto& a : value) angles.push_back(a.get<double>());
            if (looksLikeRadians(angles)) warn(radiansProblem(angles));
        }
    }
}

// An angle as content would give it: from -180 to 180.
double signedDegrees(double a) { return a > 180 ? a - 360 : a; }

void checkPlacement(const Scene& scene, std::vector<CheckFinding>& findings) {
    const std::vector<SceneObject*> objects = scene.objectsInOrder();
    for (const SceneObject* o : objects) {
        const Vec3 e = o->localRotation().eulerAngles();
        // Brings angles above 180 down by a turn, so 359.5 is judged as -0.5. Left as it was, it
        // would exceed a turn in radians and clear the whole rotation of suspicion.
        std::vector<double> angles{signedDegrees(e.x), signedDegrees(e.y), signedDegrees(e.z)};
        if (looksLikeRadians(angles)) findings.push_back({scene.file(), o->path(), {}, "rotation", radiansProblem(angles), true});
    }
    // Children follow their parents, so the root objects say where things stand.
    std::vector<const SceneObject*> roots;
    for (const SceneObject* o : objects)
        if (!o->parent()) roots.push_back(o);
    // Too few objects to say where the level lies. Returning here also keeps the median below from
    // indexing an empty list.
    if (roots.size() < 3) return;
    // The median of each axis stays with the bulk of the objects, where an average would be
    // dragged along by one stray. For an even count it takes the upper of the two middle values:
    // index 2 of 4.
    auto median = [&](float Vec3::*axis) {
        std::vector<float> values;
        for (const SceneObject* o : roots) values.push_back(o->position().*axis);
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    const Vec3 middle{median(&Vec3::x), median(&Vec3::y), median(&Vec3::z)};
    std::vector<float> distances;
    for (const SceneObject* o : roots) distances.push_back(length(o->position() - middle));
    // Sorted as a copy, because distances must stay in step with roots for the loop below.
    std::vector<float> sorted = distances;
    std::sort(sorted.begin(), sorted.end());
    // With 20 roots this is index 18, the second farthest, so a single stray among them does not
    // raise the limit it is measured against.
    const float most = sorted[sorted.size() * 9 / 10];
    // Both limits must be passed. If most is 30, an object has to lie beyond 120; if most is 10,
    // four times that is only 40 and the fixed limit of 100 decides.
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (distances[i] > kFarFromTheLevel && distances[i] > 4 * most)
            findings.push_back({scene.file(), roots[i]->path(), {}, "position",
                                "lies " + numberText(std::round(distances[i])) + " units from the middle of the level, where most objects lie within " +
                                    numberText(std::ceil(most)) + ": positions are in units (a metre each), not centimetres",
                                true});
}

void checkRules(const Component& self, const ComponentType& type, const std::string& file, std::vector<CheckFinding>& findings) {
    for (const Rule& rule : type.rules) {
        // Rules that refuse content are not run here. Of the others, those of warning severity are
        // marked as warnings and the rest become plain findings.
        if (rule.severity == Rule::Severity::Refusal) continue;
        for (RuleFinding& found : rule.check(self)) {
            // A rule may blame another object than the component's own. The component name is then
            // left empty, since it would wrongly suggest that the named object carries that
            // component.
            const bool elsewhere = found.object != nullptr;
            findings.push_back({file, (elsewhere ? found.object : &self.object())->path(), elsewhere ? "" : type.name,
                                std::move(found.field), std::move(found.problem), rule.severity == Rule::Severity::Warning});
        }
    }
}

}  // namespace

std::string CheckFinding::line() const {
    // Empty parts are skipped, so a rotation warning reads "warning: file: object 'Lamp', field
    // 'rotation': problem", with no component.
    std::string text = warning ? "warning: " + file : file;
    if (!object.empty()) text += ": object '" + object + "'";
    if (!component.empty()) text += ", component '" + component + "'";
    if (!field.empty()) text += ", field '" + field + "'";
    return text + ": " + problem;
}

std::vector<CheckFinding> checkScene(const Scene& scene, const ComponentRegistry& registry) {
    std::vector<CheckFinding> findings;
    // Writes into findings by reference, so the list has to exist first and keeps the order in
    // which problems are met.
    NeedCheck check(scene, findings);
    for (const SceneObject* object : scene.objectsInOrder()) {
        for (const auto& component : object->components()) {
            const ComponentType* type = registry.find(component->typeName());
            // Components whose type is not registered are passed over without a finding, because
            // there is nothing to hold them against.
            if (!type) continue;
            // A need without an applies condition holds for every component of its type; otherwise
            // the condition decides for each component.
            for (const Need& need : type->needs)
                if (!need.applies || need.applies(*component)) check.check(*component, *type, need);
            checkRules(*component, *type, scene.file(), findings);
            checkUnits(*component, *type, scene.file(), findings);
        }
    }
    checkPlacement(scene, findings);
    return findings;
}
