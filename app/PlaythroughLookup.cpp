/*
 * Turns the names a script writes into scene objects, and builds the pieces of text that messages
 * are put together from. A name with a '/' in it is compared with an object's path, another with
 * the object's own name. activeObject accepts just objects that are active in the hierarchy;
 * anyObject asks it first and then widens the search to inactive ones. Both return nullptr with
 * the reason in `whyNot`, which a caller can pass on as its failure text.
 */
#include "app/PlaythroughLookup.h"

#include <sstream>

#include "engine/core/Scene.h"

namespace playthrough {

// The stream's default precision keeps six significant digits, so 1234567 is written as
// 1.23457e+06. Good for messages, too coarse for values that must be read back exactly.
std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string chains.
std::string vector(Vec3 v) {
    std::string text = "(";
    text.append(number(v.x)).append(", ").append(number(v.y)).append(", ").append(number(v.z)).append(")");
    return text;
}

std::string inQuotes(const std::string& name) { return "'" + name + "'"; }

bool isPath(const std::string& name) { return name.find('/') != std::string::npos; }

bool named(const SceneObject& object, const std::string& name) {
    return isPath(name) ? object.path() == name : object.name() == name;
}

namespace {

std::string missing(const Scene& scene, const std::string& name) {
    return "no object named " + inQuotes(name) + " in scene " + std::to_string(scene.buildIndex());
}

// The N-th object of the name in scene order, active or not, so that showing or hiding one
// does not renumber the others.
SceneObject* nthObject(Scene& scene, const script::ObjectName& name, std::string& whyNot) {
    int seen = 0;
    // The count goes up last in the condition, so destroyed objects and other names take no
    // number.
    for (SceneObject* o : scene.objectsInOrder())
        if (!o->destroyed() && named(*o, name.name) && ++seen == name.nth) return o;
    whyNot = seen == 0 ? missing(scene, name.name)
                       : "only " + std::to_string(seen) + " object" + (seen == 1 ? "" : "s") + " named " +
                             inQuotes(name.name) + " in scene " + std::to_string(scene.buildIndex());
    return nullptr;
}

}  // namespace

SceneObject* activeObject(Scene& scene, const script::ObjectName& name, std::string& whyNot) {
    if (name.nth > 0) {
        SceneObject* o = nthObject(scene, name, whyNot);
        // An inactive N-th object is an error; the search does not move on to the next active one.
        if (o && !o->activeInHierarchy()) {
            whyNot = name.quoted() + " is inactive";
            return nullptr;
        }
        return o;
    }
    if (!isPath(name.name)) {
        if (SceneObject* o = scene.find(name.name)) return o;
    } else if (SceneObject* o = scene.findAnywhere(name.name); o && o->activeInHierarchy()) {
        return o;
    }
    // The lookup has already failed here; this pass just decides between "is inactive" and "no
    // object named".
    bool exists = false;
    for (const SceneObject* o : scene.objectsInOrder()) exists = exists || (!o->destroyed() && named(*o, name.name));
    whyNot = exists ? inQuotes(name.name) + " is inactive" : missing(scene, name.name);
    return nullptr;
}

SceneObject* anyObject(Scene& scene, const script::ObjectName& name, std::string& whyNot) {
    if (name.nth > 0) return nthObject(scene, name, whyNot);
    // An active object wins even when inactive ones share its name; ambiguity counts only when
    // none is active.
    if (SceneObject* o = activeObject(scene, name, whyNot)) return o;
    SceneObject* found = nullptr;
    for (SceneObject* o : scene.objectsInOrder()) {
        if (o->destroyed() || !named(*o, name.name)) continue;
        if (found) {
            whyNot = "more than one object is named " + inQuotes(name.name) + ": give its path, or " +
                     inQuotes(name.name) + "#N";
            return nullptr;
        }
        found = o;
    }
    // With no match, `whyNot` still holds the reason activeObject gave. After a match it may hold
    // that text too, so read it on nullptr alone.
    return found;
}

}  // namespace playthrough
