/*
 * Builds a scene's objects from its parsed JSON in three passes. createObject makes the whole
 * tree, attaches components with their default values and notes each in pending_; configure then
 * reads their fields through a JsonFieldReader; applyRefusals checks the finished result. This
 * split lets a field refer to an object that stands later in the file. resolveObject, asset and
 * resolveCall turn names into objects, assets and bound calls, helped by an index of objects and
 * caches of assets. The first mistake ends the build with an exception.
 */
#include "engine/content/SceneBuild.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <optional>
#include <type_traits>

#include "engine/content/ContentAssets.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentValues.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Mesh.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Material.h"
#include "engine/content/TemplateExpansion.h"

using json = nlohmann::json;

// Definitions in local win over those of the same name in shared. used collects the definitions
// that were really made into assets.
SceneBuild::SceneBuild(Scene& scene, const ComponentRegistry& registry, const std::string& file, const AssetDefs& shared,
                       const AssetDefs& local, UsedAssets& used)
    : scene_(scene), registry_(registry), file_(file), shared_(shared), local_(local), used_(used) {}

// The order is fixed: names can be resolved only when the tree is complete, and the rules judge
// values that configure sets. pending_ points into document, which must stay alive and unchanged
// until the fields are read.
void SceneBuild::run(const json& document) {
    const json& objects = document.at("objects");
    for (std::size_t i = 0; i < objects.size(); ++i) createObject(objects[i], nullptr, i);
    for (auto& pending : pending_) configure(pending);
    applyRefusals();
}

// Takes ".", "./Child/Grandchild", a bare name or a path, and either returns an object or throws,
// so callers need no null check. The relative forms start at self, the object that holds the
// reference; the others search the whole scene.
SceneObject* SceneBuild::resolveObject(const std::string& ref, SceneObject& self, const Where& where) {
    if (ref == ".") return &self;
    if (ref.starts_with("./")) {
        SceneObject* at = &self;
        std::string_view rest = std::string_view(ref).substr(2);
        // For "./Arm/Hand" the first round takes "Arm" and leaves "Hand", and the second takes
        // "Hand" and leaves nothing. "./" alone does not enter the loop and gives self.
        while (!rest.empty()) {
            auto slash = rest.find('/');
            std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            // next keeps the first match while matches goes on counting, so a name that two
            // siblings share is refused and not settled by their order.
            SceneObject* next = nullptr;
            int matches = 0;
            for (SceneObject* c : at->children())
                if (c->name() == part && ++matches == 1) next = c;
            if (!next) where.fail("'" + ref + "': '" + at->path() + "' has no child named '" + std::string(part) + "'");
            if (matches > 1)
                where.fail("'" + ref + "': '" + at->path() + "' has " + std::to_string(matches) + " children named '" +
                           std::string(part) + "'; give them different names");
            at = next;
        }
        return at;
    }
    // The index is built when a name or path is first looked up. All objects exist by then, since
    // createObject itself resolves no references.
    indexObjects();
    // A slash decides which index is asked, and also the advice when several objects fit: a bare
    // name can be replaced by a path, while equal paths call for different names.
    const bool bare = ref.find('/') == std::string::npos;
    const auto& index = bare ? byName_ : byPath_;
    auto found = index.find(ref);
    if (found == index.end()) where.fail("refers to an object '" + ref + "' that does not exist");
    if (found->second.count > 1)
        where.fail("'" + ref + "' names " + std::to_string(found->second.count) + " objects; " +
                   (bare ? "use its path" : "give them different names"));
    return found->second.first;
}

// Makes an asset on the first request and returns the same one afterwards, so all fields that name
// it share one object. The scene's own definitions are searched first, then the shared ones, then,
// for meshes, the built-in ones. An unknown name throws.
template <class T>
std::shared_ptr<T> SceneBuild::asset(const std::string& name, const Where& where) {
    auto& cache = cacheFor<T>();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // Gives null when the map lacks the name, which lets the lines below try one map after the
    // other.
    auto findDef = [&](const auto& defs) -> const std::pair<json, std::string>* {
        auto it = defs.find(name);
        return it == defs.end() ? nullptr : &it->second;
    };
    const std::pair<json, std::string>* def = nullptr;
    if constexpr (std::is_same_v<T, Material>) def = findDef(local_.materials) ? findDef(local_.materials) : findDef(shared_.materials);
    if constexpr (std::is_same_v<T, AudioClip>) def = findDef(local_.clips) ? findDef(local_.clips) : findDef(shared_.clips);
    if constexpr (std::is_same_v<T, Mesh>) def = findDef(local_.meshes) ? findDef(local_.meshes) : findDef(shared_.meshes);
    std::shared_ptr<T> made;
    if constexpr (std::is_same_v<T, Mesh>) {
        // A built-in mesh counts only when no definition has its name, so content can redefine
        // one.
        if (!def)
            if (std::optional<Mesh> builtIn = Mesh::builtIn(name)) made = std::make_shared<Mesh>(std::move(*builtIn));
    }
    if (!made) {
        if (!def) {
            std::vector<std::string> names;
            auto add = [&](const auto& defs) {
                for (const auto& [n, d] : defs) names.push_back(n);
            };
            if constexpr (std::is_same_v<T, Material>) add(local_.materials), add(shared_.materials);
            if constexpr (std::is_same_v<T, AudioClip>) add(local_.clips), add(shared_.clips);
            if constexpr (std::is_same_v<T, Mesh>) add(local_.meshes), add(shared_.meshes);
            // std::unique drops only equal neighbours, so the names must be sorted first. A name
            // defined both in the scene and in the shared assets is then listed once.
            std::sort(names.begin(), names.end());
            names.erase(std::unique(names.begin(), names.end()), names.end());
            where.fail("refers to an asset '" + name + "' that no assets file or scene defines (" +
                       nearestFirst(name, names, kindOf<T>()) + ")");
        }
        // T is known at compile time and only the matching line is kept. A plain if would compile
        // all three assignments for each T, and a pointer to a Mesh cannot take a material.
        if constexpr (std::is_same_v<T, Material>) made = makeMaterial(name, def->first, def->second);
        if constexpr (std::is_same_v<T, AudioClip>) made = makeClip(name, def->first, def->second);
        if constexpr (std::is_same_v<T, Mesh>) made = makeMesh(name, def->first, def->second);
        // Recorded once for each asset, since later requests return from the cache above. Built-in
        // meshes do not get here, having no definition.
        used_.emplace(kindOf<T>(), def->second, name);
    }
    cache[name] = made;
    return made;
}

// The text serves both the messages and the entries in used_. Whatever is neither a material nor a
// clip counts as a mesh, so a further asset type needs a branch here, in cacheFor and in asset.
template <class T>
const char* SceneBuild::kindOf() {
    if constexpr (std::is_same_v<T, Material>) return "materials";
    else if constexpr (std::is_same_v<T, AudioClip>) return "clips";
    else return "meshes";
}

// Checks a call piece by piece and binds it to a component of this scene, so a wrong name is
// refused on loading and not when the control is used. Null gives an empty call.
BoundCall SceneBuild::resolveCall(const json& v, SceneObject& self, const Where& where) {
    if (v.is_null()) return {};
    if (!v.is_object()) where.fail("must be a call {\"object\", \"component\", \"operation\", \"argument\"}, not " + typeOf(v));
    for (const auto& [key, value] : v.items())
        if (key != "object" && key != "component" && key != "operation" && key != "argument")
            where.fail("unknown key '" + key + "' in a call (known keys: object, component, operation, argument)");
    auto text = [&](const char* key) {
        auto it = v.find(key);
        // fail does not return, so the iterator is read below only when the key exists and holds
        // text.
        if (it == v.end() || !it->is_string()) where.fail(std::string("a call needs '") + key + "' as text");
        return it->get<std::string>();
    };
    SceneObject* target = resolveObject(text("object"), self, where);
    std::string typeName = text("component");
    std::string operationName = text("operation");
    const ComponentType* type = registry_.find(typeName);
    if (!type)
        where.fail("calls an unknown component type '" + typeName + "' (" + nearestFirst(typeName, registry_.names(), "component types") + ")");
    auto op = type->operations.find(operationName);
    if (op == type->operations.end()) {
        std::vector<std::string> names;
        for (const auto& [n, o] : type->operations) names.push_back(n);
        where.fail("'" + typeName + "' has no operation '" + operationName + "' (" +
                   nearestFirst(operationName, names, "operations of " + typeName) + ")");
    }
    // The target's components are already there, because the first pass attached them all. The
    // loop does not stop at a match: of several components of this type, the last in the list is
    // taken.
    Component* component = nullptr;
    for (const auto& c : target->components())
        if (c->typeName() == typeName) component = c.get();
    if (!component) where.fail("object '" + target->path() + "' has no component '" + typeName + "'");
    BoundCall call;
    call.target = Ref<Component>(component);
    call.description = target->path() + "/" + typeName + "." + operationName;
    const OperationSpec& spec = op->second;
    // Stays 0 when an operation that takes a number is called without one. An argument of null
    // counts as left out.
    int number = 0;
    if (auto arg = v.find("argument"); arg != v.end() && !arg->is_null()) {
        const std::string operation = "'" + typeName + "." + operationName + "'";
        switch (spec.argument) {
            // Needs no break, as fail throws and control cannot run on into the next case.
            case ArgumentKind::None: where.fail(operation + " takes no argument; leave 'argument' out");
            case ArgumentKind::Object:
                if (!arg->is_string()) where.fail(operation + " takes an object as its 'argument' (a name or path), not " + typeOf(*arg));
                // A relative argument starts at self, the object whose field holds the call, and
                // not at the call's target.
                call.argument = Ref<SceneObject>(resolveObject(arg->get<std::string>(), self, where));
                break;
            case ArgumentKind::Int:
                if (!arg->is_number_integer() || *arg < INT_MIN || *arg > INT_MAX)
                    where.fail(operation + " takes a whole number as its 'argument', not " + typeOf(*arg));
                number = arg->get<int>();
                break;
        }
    }
    // Operations of all three argument kinds get the same form: run receives both an object and a
    // number. The function and the number are copied into the lambda, so the finished call does
    // not depend on spec or on this function's locals.
    call.operation = [run = spec.call, number](Component& c, SceneObject* object) { run(c, object, number); };
    return call;
}

// Each asset type has its own map, so a material and a mesh may have the same name.
template <class T>
std::map<std::string, std::shared_ptr<T>>& SceneBuild::cacheFor() {
    if constexpr (std::is_same_v<T, Material>) return materials_;
    else if constexpr (std::is_same_v<T, AudioClip>) return clips_;
    else return meshes_;
}

// Makes one object and then, by recursion, its children, so a parent exists before them and
// siblings keep their order in the file.
void SceneBuild::createObject(const json& node, SceneObject* parent, std::size_t index) {
    // The name is not checked yet, so the place for messages is worked out from the node, the
    // parent's path and the index. Once the object exists, its real path takes over.
    Where where{file_, objectPath(node, parent ? parent->path() : std::string{}, index), {}, {}};
    // "template" is not among the allowed keys, so templates have to be expanded before the
    // document gets here.
    checkKeys(node, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "note"},
              where, "an object");
    auto name = node.find("name");
    if (name == node.end() || !name->is_string()) where.fail("every object needs a 'name' as text");
    SceneObject& object = scene_.createObject(name->get<std::string>(), parent);
    where.object = object.path();
    // Gives null for an absent key, and the new object then keeps the value it was made with. A
    // key that is present with a JSON null is not absent and fails its check.
    auto field = [&](const char* key) -> const json* {
        auto it = node.find(key);
        return it == node.end() ? nullptr : &*it;
    };
    // A second place whose field is set before each reader is called. where itself gets no field,
    // because it is handed on to the components.
    Where sub = where;
    if (auto* tag = field("tag")) {
        if (!tag->is_string()) where.fail("'tag' must be text");
        object.setTag(tag->get<std::string>());
    }
    if (auto* layer = field("layer")) {
        sub.field = "layer";
        // The range fits a layer mask, in which bit n stands for layer n: 31 is accepted and 32
        // refused.
        object.setLayer(static_cast<int>(wholeNumber(*layer, sub, "", 0, 31)));
    }
    if (auto* p = field("position")) {
        sub.field = "position";
        object.setLocalPosition(vec3(*p, sub));
    }
    if (auto* r = field("rotation")) {
        sub.field = "rotation";
        object.setLocalRotation(Quat::euler(vec3(*r, sub)));
    }
    if (auto* s = field("scale")) {
        sub.field = "scale";
        object.setLocalScale(vec3(*s, sub));
    }
    if (auto* active = field("active")) {
        if (!active->is_boolean()) where.fail("'active' must be true or false");
        object.setActive(active->get<bool>());
    }
    if (auto* components = field("components")) {
        if (!components->is_array()) where.fail("'components' must be a list");
        for (const auto& def : *components) createComponent(object, def, where);
    }
    if (auto* children = field("children"))
        for (std::size_t i = 0; i < children->size(); ++i) createObject((*children)[i], &object, i);
}

// where is a copy, so the component name set in it does not carry over to the object's next
// component.
void SceneBuild::createComponent(SceneObject& object, const json& def, Where where) {
    if (!def.is_object()) where.fail("every component must be a JSON object with a 'type'");
    auto type = def.find("type");
    if (type == def.end() || !type->is_string()) where.fail("a component needs a 'type' as text");
    where.component = type->get<std::string>();
    const ComponentType* spec = registry_.find(where.component);
    if (!spec) where.fail("unknown component type (" + nearestFirst(where.component, registry_.names(), "component types") + ")");
    // Attached with its default values. The fields wait for configure, since they may refer to
    // objects that are not made yet.
    Component& component = object.attach(spec->make(object.scene().arenas()), spec->name);
    // Every component may have "enabled" and it is not a field of the type, so it is read here and
    // configure passes over it.
    if (auto enabled = def.find("enabled"); enabled != def.end()) {
        if (!enabled->is_boolean()) {
            where.field = "enabled";
            where.fail("must be true or false, not " + typeOf(*enabled));
        }
        component.setEnabled(enabled->get<bool>());
    }
    // Keeps the address of the definition and not a copy, for configure to read in the second
    // pass.
    pending_.push_back({&object, &component, spec, &def});
}

// Every object by name and by path, for references; built once all objects exist.
void SceneBuild::indexObjects() {
    if (indexed_) return;
    indexed_ = true;
    for (SceneObject* o : scene_.objectsInOrder()) {
        for (auto* index : {&byName_, &byPath_}) {
            // Counts each object under its key and keeps the first. With one "Lamp" under Hall and
            // another under Attic, byName_ has "Lamp" with a count of 2 and byPath_ has each path
            // with a count of 1, so the bare name is refused and either path accepted.
            Matches& m = (*index)[index == &byName_ ? o->name() : o->path()];
            if (m.count++ == 0) m.first = o;
        }
    }
}


// The refusals that component types declare (a zero scale under a collider, ...), in the order of
// objects and components, so the first mistake is the one reported.
void SceneBuild::applyRefusals() const {
    for (const SceneObject* o : scene_.objectsInOrder()) {
        for (const auto& component : o->components()) {
            const ComponentType* type = registry_.find(component->typeName());
            if (!type) continue;
            for (const Rule& rule : type->rules) {
                // Rules of another severity do not stop a build and are passed over here.
                if (rule.severity != Rule::Severity::Refusal) continue;
                // fail throws on the first finding, so at most one is reported for a build.
                for (const RuleFinding& found : rule.check(*component)) {
                    // A finding may concern another object than the one whose component was
                    // checked. The component's name is then left out, since it would be read as a
                    // component of that other object.
                    const bool elsewhere = found.object != nullptr;
                    Where where{file_, (elsewhere ? found.object : o)->path(), elsewhere ? "" : type->name, found.field};
                    where.fail(found.problem);
                }
            }
        }
    }
}

namespace {

// Offers one JSON value to a field's read function, with a method for each type a field can store.
// The methods check the JSON and either convert it or throw with the full place. The reader holds
// references to the value and the object, so it must not outlive the round of configure's loop
// that makes it.
class JsonFieldReader final : public FieldReader {
public:
    JsonFieldReader(SceneBuild& build, SceneObject& self, const json& value, Where where)
        : build_(build), self_(self), value_(value), where_(std::move(where)) {}

    bool readBool() override {
        if (!value_.is_boolean()) wrong("true or false");
        return value_.get<bool>();
    }
    int readInt() override {
        // The bounds passed are those of int, so the cast from long long loses nothing.
        return static_cast<int>(wholeNumber(value_, where_, "", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    float readFloat() override { return number(value_, where_, ""); }
    std::string readText() override {
        if (!value_.is_string()) wrong("text");
        return value_.get<std::string>();
    }
    Vec3 readVec3() override { return vec3(value_, where_); }
    Rgba readRgba() override { return rgba(value_, where_); }
    Curve readCurve() override {
        const char* expected = "a list of keys, each [time, value] or [time, value, inTangent, outTangent]";
        if (!value_.is_array()) wrong(expected);
        std::vector<CurveKey> keys;
        for (const auto& key : value_) {
            if (!key.is_array() || (key.size() != 2 && key.size() != 4)) wrong(expected);
            // Tangents that are not given stay 0: [2, 5] becomes a key at time 2 with value 5 and
            // both tangents 0.
            float numbers[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; i < key.size(); ++i) {
                if (!key[i].is_number()) wrong(expected);
                numbers[i] = number(key[i], where_, "a curve key's number");
            }
            keys.push_back({numbers[0], numbers[1], numbers[2], numbers[3]});
        }
        return Curve(std::move(keys));
    }
    SceneObject* readObject() override {
        // Null stands for no object and is accepted, unlike a name that is not found, which
        // throws.
        if (value_.is_null()) return nullptr;
        if (!value_.is_string()) wrong("an object's name or path");
        return build_.resolveObject(value_.get<std::string>(), self_, where_);
    }
    std::vector<SceneObject*> readObjects() override {
        if (!value_.is_array()) wrong("a list of object names or paths");
        // Keeps the order of the list, and a name given twice appears twice. An empty list gives
        // an empty vector, while null inside the list is refused.
        std::vector<SceneObject*> out;
        for (const auto& item : value_) {
            if (!item.is_string()) wrong("a list of object names or paths");
            out.push_back(build_.resolveObject(item.get<std::string>(), self_, where_));
        }
        return out;
    }
    std::shared_ptr<Material> readMaterial() override { return assetNamed<Material>(); }
    std::shared_ptr<AudioClip> readClip() override { return assetNamed<AudioClip>(); }
    std::shared_ptr<Mesh> readMesh() override { return assetNamed<Mesh>(); }
    BoundCall readCall() override { return build_.resolveCall(value_, self_, where_); }
    // Lets a field's read function refuse a value for a reason of its own, with the same place in
    // the message.
    [[noreturn]] void fail(const std::string& problem) override { where_.fail(problem); }

private:
    [[noreturn]] void wrong(const char* expected) { where_.fail(std::string("must be ") + expected + ", not " + typeOf(value_)); }

    template <class T>
    std::shared_ptr<T> assetNamed() {
        // Null leaves the asset field empty without a search.
        if (value_.is_null()) return nullptr;
        if (!value_.is_string()) wrong("an asset name");
        return build_.asset<T>(value_.get<std::string>(), where_);
    }

    SceneBuild& build_;
    SceneObject& self_;
    const json& value_;
    Where where_;
};

}  // namespace

// Goes through the keys that are present, so a field left out keeps its default. nlohmann::json
// holds keys sorted, so fields are read in alphabetical order and not in that of the file, and of
// two mistakes in one component the alphabetically first is reported.
void SceneBuild::configure(const Pending& pending) {
    Where where{file_, pending.object->path(), pending.type->name, {}};
    for (const auto& [key, value] : pending.definition->items()) {
        if (key == "type" || key == "enabled") continue;
        where.field = key;
        const FieldSpec* field = pending.type->field(key);
        if (!field) {
            std::vector<std::string> names;
            for (const auto& f : pending.type->fields) names.push_back(f.name);
            where.fail(names.empty() ? "unknown field (this component has no configured fields)"
                                     : "unknown field (" + nearestFirst(key, names, "fields") + ")");
        }
        JsonFieldReader reader(*this, *pending.object, value, where);
        // A ContentError already names its place, so it passes unchanged; wrapping it would name
        // the place twice. std::bad_alloc has to be caught before std::exception, its base, to get
        // its own message. Other standard exceptions from a read get the place added here.
        try {
            field->read(*pending.component, reader);
        } catch (const ContentError&) {
            throw;
        } catch (const std::bad_alloc&) {
            where.fail("not enough memory to read it");
        } catch (const std::exception& e) {
            where.fail(e.what());
        }
    }
}

