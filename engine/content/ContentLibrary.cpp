#include "engine/content/ContentLibrary.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/Engine.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentJson.h"
#include "engine/core/Text.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Material.h"
#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

std::string typeOf(const json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a bool";
    if (v.is_number_integer() || v.is_number_unsigned()) return "a whole number";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "text";
    if (v.is_array()) return "a list";
    return "an object";
}

std::string joinKeys(const auto& container) {
    std::string out;
    for (const auto& item : container) {
        if (!out.empty()) out += ", ";
        out += item;
    }
    return out;
}

/// Where a piece of content sits, for error messages.
struct Where {
    std::string file;
    std::string object;
    std::string component;
    std::string field;

    [[noreturn]] void fail(const std::string& problem) const {
        std::string place;
        auto add = [&place](const char* what, const std::string& name) {
            if (!name.empty()) place += (place.empty() ? "" : ", ") + std::string(what) + " '" + name + "'";
        };
        add("object", object);
        add("component", component);
        add("field", field);
        throw ContentError(file + ": " + (place.empty() ? "" : place + ": ") + problem);
    }
};

void checkKeys(const json& node, std::initializer_list<const char*> allowed, const Where& where, const char* what) {
    if (!node.is_object()) where.fail(std::string(what) + " must be a JSON object, not " + typeOf(node));
    for (const auto& [key, value] : node.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) {
            std::vector<std::string> names(allowed.begin(), allowed.end());
            where.fail("unknown key '" + key + "' in " + what + " (" + nearestFirst(key, names, "keys") + ")");
        }
    }
}

// Every number in content lies within this, so that nothing later computes with infinities or
// turns a double too large for a float into one.
constexpr double kNumberLimit = 1e6;

// "x must ..." for a part of a value; "must ..." for the value of the field itself (`what` empty).
std::string subject(const char* what) { return *what ? std::string(what) + " " : std::string(); }

float number(const json& v, const Where& where, const char* what) {
    if (!v.is_number()) where.fail(subject(what) + "must be a number, not " + typeOf(v));
    const double value = v.get<double>();
    if (!std::isfinite(value) || std::abs(value) > kNumberLimit)
        where.fail(subject(what) + "is " + v.dump() + ", beyond the ±1000000 a number in content may be");
    return static_cast<float>(value);
}

long long wholeNumber(const json& v, const Where& where, const char* what, long long min, long long max) {
    if (!v.is_number_integer()) where.fail(subject(what) + "must be a whole number, not " + typeOf(v));
    const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                                             : v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
    if (!fits)
        where.fail(subject(what) + "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                   ", not " + v.dump());
    return v.get<std::int64_t>();
}

Vec3 vec3(const json& v, const Where& where) {
    if (!v.is_array() || v.size() != 3) where.fail("must be a list of three numbers [x, y, z], not " + typeOf(v));
    return {number(v[0], where, "x"), number(v[1], where, "y"), number(v[2], where, "z")};
}

Rgba rgba(const json& v, const Where& where) {
    const char* expected = "must be a colour [r, g, b] or [r, g, b, a] of numbers in 0..1";
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) where.fail(std::string(expected) + ", not " + typeOf(v));
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        channels[i] = number(v[i], where, "a channel");
        if (channels[i] < 0 || channels[i] > 1) where.fail(std::string(expected) + ", not " + v.dump());
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

/// Asset definitions by name, merged from the shared assets file and the scene's own.
struct AssetDefs {
    std::map<std::string, std::pair<json, std::string>> materials, clips, meshes;  // name -> (definition, file)

    void add(const json& root, const std::string& file) {
        Where where{file, {}, {}, {}};
        auto take = [&](const char* key, auto& into) {
            auto it = root.find(key);
            if (it == root.end()) return;
            if (!it->is_object()) where.fail(std::string("'") + key + "' must map asset names to definitions");
            for (const auto& [name, def] : it->items()) into[name] = {def, file};
        };
        take("materials", materials);
        take("clips", clips);
        take("meshes", meshes);
    }
};

std::shared_ptr<Material> makeMaterial(const std::string& name, const json& def, const std::string& file) {
    Where where{file, {}, {}, {}};
    where.field = "materials." + name;
    checkKeys(def, {"color", "colors"}, where, "a material");
    auto material = std::make_shared<Material>(name);
    if (auto c = def.find("color"); c != def.end()) material->setColor(rgba(*c, where));
    if (auto cs = def.find("colors"); cs != def.end()) {
        if (!cs->is_object()) where.fail("'colors' must map property names to colours");
        for (const auto& [property, colour] : cs->items()) material->setColor(property, rgba(colour, where));
    }
    return material;
}

std::shared_ptr<AudioClip> makeClip(const std::string& name, const json& def, const std::string& file) {
    Where where{file, {}, {}, "clips." + name};
    checkKeys(def, {"length"}, where, "a clip");
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    if (auto l = def.find("length"); l != def.end()) {
        clip->length = number(*l, where, "length");
        if (clip->length < 0) where.fail("length must be 0 or more seconds, not " + l->dump());
    }
    return clip;
}

std::shared_ptr<Mesh> makeMesh(const std::string& name, const json& def, const std::string& file) {
    Where where{file, {}, {}, "meshes." + name};
    if (def.is_string()) {
        std::optional<Mesh> builtIn = Mesh::builtIn(def.get<std::string>());
        if (!builtIn)
            where.fail("'" + def.get<std::string>() + "' is no built-in mesh (cube, box, sphere, capsule, cylinder, plane, roundedbox, ring, disc, torus, cone, egg)");
        builtIn->name = name;
        return std::make_shared<Mesh>(std::move(*builtIn));
    }
    checkKeys(def, {"vertices", "normals", "triangles"}, where, "a mesh");
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    auto points = [&](const char* key, std::vector<Vec3>& out) {
        auto it = def.find(key);
        if (it == def.end()) return;
        if (!it->is_array()) where.fail(std::string("'") + key + "' must be a list of [x, y, z]");
        for (const auto& p : *it) out.push_back(vec3(p, where));
    };
    points("vertices", mesh->vertices);
    points("normals", mesh->normals);
    if (!mesh->normals.empty() && mesh->normals.size() != mesh->vertices.size())
        where.fail("'normals' must give one normal for each vertex, or none");
    if (auto t = def.find("triangles"); t != def.end()) {
        if (!t->is_array()) where.fail("'triangles' must be a list of vertex indices");
        for (const auto& i : *t) {
            if (mesh->vertices.empty()) where.fail("'triangles' index vertices, and there are none");
            mesh->triangles.push_back(static_cast<int>(
                wholeNumber(i, where, "a triangle's vertex index", 0, static_cast<long long>(mesh->vertices.size()) - 1)));
        }
        if (mesh->triangles.size() % 3 != 0) where.fail("'triangles' must hold whole triples");
    }
    return mesh;
}

// Makes every asset `defs` defines once, so that a broken one is refused at start even when
// nothing uses it yet.
void checkEveryAsset(const AssetDefs& defs) {
    for (const auto& [name, def] : defs.materials) makeMaterial(name, def.first, def.second);
    for (const auto& [name, def] : defs.clips) makeClip(name, def.first, def.second);
    for (const auto& [name, def] : defs.meshes) makeMesh(name, def.first, def.second);
}

}  // namespace

struct ContentLibrary::Impl {
    struct SceneSource {
        std::string file;
        json document;
        AssetDefs assets;
        std::string name;  ///< the file relative to the content folder, as the build list gives it
        int buildIndex = 0;
    };
    std::vector<SceneSource> scenes;
    AssetDefs sharedAssets;
    /// The assets some scene build asked for: (kind, file that defines it, name).
    mutable std::set<std::tuple<std::string, std::string, std::string>> usedAssets;
    std::string sharedAssetsName;  ///< the shared assets file relative to the content folder
};

namespace {

// How many JSON values `root` holds, itself included; walked with a stack of its own.
std::size_t valueCount(const json& root) {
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

/// How messages name an object: its path, or where it sits when it has no name yet
/// ("Canvas/children[2]", "objects[4]").
std::string objectPath(const json& object, const std::string& parentPath, std::size_t index) {
    const std::string prefix = parentPath.empty() ? "" : parentPath + "/";
    if (object.is_object())
        if (auto name = object.find("name"); name != object.end() && name->is_string()) return prefix + name->get<std::string>();
    return parentPath.empty() ? "objects[" + std::to_string(index) + "]" : prefix + "children[" + std::to_string(index) + "]";
}

/// Expands object templates in place: an object with "template" starts as a copy of that
/// template and the keys it gives itself replace the template's. Also holds a scene to the
/// nesting and size limits, so that nothing later walks deeper or builds more than they allow.
class TemplateExpansion {
public:
    TemplateExpansion(const std::map<std::string, json>& templates, const json& document, const std::string& file)
        : templates_(templates), file_(file), budget_(ContentLimits::kExpansionFactor * valueCount(document) + ContentLimits::kExpansionSpare) {}

    void expand(json& object, const std::string& parentPath, int depth, std::size_t index) {
        Where where{file_, objectPath(object, parentPath, index), {}, {}};
        if (!object.is_object()) where.fail("every entry of 'objects' and 'children' must be a JSON object");
        if (++objects_ > ContentLimits::kSceneObjects)
            where.fail("the scene has more than " + std::to_string(ContentLimits::kSceneObjects) + " objects");
        if (object.contains("template")) applyTemplate(object, where);
        const std::string path = objectPath(object, parentPath, index);
        auto children = object.find("children");
        if (children == object.end()) return;
        where.object = path;
        if (!children->is_array()) where.fail("'children' must be a list of objects");
        if (!children->empty() && depth + 1 >= ContentLimits::kObjectDepth)
            where.fail("objects nest deeper than " + std::to_string(ContentLimits::kObjectDepth) + " levels here");
        for (std::size_t i = 0; i < children->size(); ++i) expand((*children)[i], path, depth + 1, i);
    }

private:
    void applyTemplate(json& object, const Where& where) {
        // The chain of templates, each starting from the next: at most a few deep.
        std::vector<const json*> chain;
        for (const json* at = &object; at->contains("template");) {
            const json& name = (*at)["template"];
            if (!name.is_string()) where.fail("'template' must be the name of a template");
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
        for (const json* t : chain) {
            const std::size_t weight = valueCount(*t);
            if (weight > budget_) where.fail("its templates expand to more than the scene may hold");
            budget_ -= weight;
        }
        json result = *chain.back();
        for (auto t = chain.rbegin() + 1; t != chain.rend(); ++t)
            for (const auto& [key, value] : (*t)->items()) result[key] = value;
        for (auto& [key, value] : object.items()) result[key] = std::move(value);
        result.erase("template");
        object = std::move(result);
    }

    const std::map<std::string, json>& templates_;
    const std::string& file_;
    std::size_t budget_;
    int objects_ = 0;
};

/// One scene build: the objects made so far and the assets instantiated for this scene.
class SceneBuild {
public:
    using UsedAssets = std::set<std::tuple<std::string, std::string, std::string>>;
    SceneBuild(Scene& scene, const ComponentRegistry& registry, const std::string& file, const AssetDefs& shared,
               const AssetDefs& local, UsedAssets& used)
        : scene_(scene), registry_(registry), file_(file), shared_(shared), local_(local), used_(used) {}

    void run(const json& document) {
        const json& objects = document.at("objects");
        for (std::size_t i = 0; i < objects.size(); ++i) createObject(objects[i], nullptr, i);
        for (auto& pending : pending_) configure(pending);
        checkShapesHaveSize();
    }

    SceneObject* resolveObject(const std::string& ref, SceneObject& self, const Where& where) {
        if (ref == ".") return &self;
        if (ref.starts_with("./")) {
            SceneObject* at = &self;
            std::string_view rest = std::string_view(ref).substr(2);
            while (!rest.empty()) {
                auto slash = rest.find('/');
                std::string_view part = rest.substr(0, slash);
                rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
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
        indexObjects();
        const bool bare = ref.find('/') == std::string::npos;
        const auto& index = bare ? byName_ : byPath_;
        auto found = index.find(ref);
        if (found == index.end()) where.fail("refers to an object '" + ref + "' that does not exist");
        if (found->second.count > 1)
            where.fail("'" + ref + "' names " + std::to_string(found->second.count) + " objects; " +
                       (bare ? "use its path" : "give them different names"));
        return found->second.first;
    }

    template <class T>
    std::shared_ptr<T> asset(const std::string& name, const Where& where) {
        auto& cache = cacheFor<T>();
        if (auto it = cache.find(name); it != cache.end()) return it->second;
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
                std::sort(names.begin(), names.end());
                names.erase(std::unique(names.begin(), names.end()), names.end());
                where.fail("refers to an asset '" + name + "' that no assets file or scene defines (" +
                           nearestFirst(name, names, kindOf<T>()) + ")");
            }
            if constexpr (std::is_same_v<T, Material>) made = makeMaterial(name, def->first, def->second);
            if constexpr (std::is_same_v<T, AudioClip>) made = makeClip(name, def->first, def->second);
            if constexpr (std::is_same_v<T, Mesh>) made = makeMesh(name, def->first, def->second);
            used_.emplace(kindOf<T>(), def->second, name);
        }
        cache[name] = made;
        return made;
    }

    template <class T>
    static const char* kindOf() {
        if constexpr (std::is_same_v<T, Material>) return "materials";
        else if constexpr (std::is_same_v<T, AudioClip>) return "clips";
        else return "meshes";
    }

    BoundCall resolveCall(const json& v, SceneObject& self, const Where& where) {
        if (v.is_null()) return {};
        if (!v.is_object()) where.fail("must be a call {\"object\", \"component\", \"operation\", \"argument\"}, not " + typeOf(v));
        for (const auto& [key, value] : v.items())
            if (key != "object" && key != "component" && key != "operation" && key != "argument")
                where.fail("unknown key '" + key + "' in a call (known keys: object, component, operation, argument)");
        auto text = [&](const char* key) {
            auto it = v.find(key);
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
        Component* component = nullptr;
        for (const auto& c : target->components())
            if (c->typeName() == typeName) component = c.get();
        if (!component) where.fail("object '" + target->path() + "' has no component '" + typeName + "'");
        BoundCall call;
        call.target = Ref<Component>(component);
        call.description = target->path() + "/" + typeName + "." + operationName;
        const OperationSpec& spec = op->second;
        int number = 0;
        if (auto arg = v.find("argument"); arg != v.end() && !arg->is_null()) {
            const std::string operation = "'" + typeName + "." + operationName + "'";
            switch (spec.argument) {
                case ArgumentKind::None: where.fail(operation + " takes no argument; leave 'argument' out");
                case ArgumentKind::Object:
                    if (!arg->is_string()) where.fail(operation + " takes an object as its 'argument' (a name or path), not " + typeOf(*arg));
                    call.argument = Ref<SceneObject>(resolveObject(arg->get<std::string>(), self, where));
                    break;
                case ArgumentKind::Int:
                    if (!arg->is_number_integer() || *arg < INT_MIN || *arg > INT_MAX)
                        where.fail(operation + " takes a whole number as its 'argument', not " + typeOf(*arg));
                    number = arg->get<int>();
                    break;
            }
        }
        call.operation = [run = spec.call, number](Component& c, SceneObject* object) { run(c, object, number); };
        return call;
    }

    const std::string& file() const { return file_; }

private:
    struct Pending {
        SceneObject* object;
        Component* component;
        const ComponentType* type;
        const json* definition;
    };

    template <class T>
    std::map<std::string, std::shared_ptr<T>>& cacheFor() {
        if constexpr (std::is_same_v<T, Material>) return materials_;
        else if constexpr (std::is_same_v<T, AudioClip>) return clips_;
        else return meshes_;
    }

    void createObject(const json& node, SceneObject* parent, std::size_t index) {
        Where where{file_, objectPath(node, parent ? parent->path() : std::string{}, index), {}, {}};
        checkKeys(node, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "note"},
                  where, "an object");
        auto name = node.find("name");
        if (name == node.end() || !name->is_string()) where.fail("every object needs a 'name' as text");
        SceneObject& object = scene_.createObject(name->get<std::string>(), parent);
        where.object = object.path();
        auto field = [&](const char* key) -> const json* {
            auto it = node.find(key);
            return it == node.end() ? nullptr : &*it;
        };
        Where sub = where;
        if (auto* tag = field("tag")) {
            if (!tag->is_string()) where.fail("'tag' must be text");
            object.setTag(tag->get<std::string>());
        }
        if (auto* layer = field("layer")) {
            sub.field = "layer";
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

    void createComponent(SceneObject& object, const json& def, Where where) {
        if (!def.is_object()) where.fail("every component must be a JSON object with a 'type'");
        auto type = def.find("type");
        if (type == def.end() || !type->is_string()) where.fail("a component needs a 'type' as text");
        where.component = type->get<std::string>();
        const ComponentType* spec = registry_.find(where.component);
        if (!spec) where.fail("unknown component type (" + nearestFirst(where.component, registry_.names(), "component types") + ")");
        Component& component = object.attach(spec->make(), spec->name);
        if (auto enabled = def.find("enabled"); enabled != def.end()) {
            if (!enabled->is_boolean()) {
                where.field = "enabled";
                where.fail("must be true or false, not " + typeOf(*enabled));
            }
            component.setEnabled(enabled->get<bool>());
        }
        pending_.push_back({&object, &component, spec, &def});
    }

    void configure(const Pending& pending);

    // Every object by name and by path, for references; built once all objects exist.
    void indexObjects() {
        if (indexed_) return;
        indexed_ = true;
        for (SceneObject* o : scene_.objectsInOrder()) {
            for (auto* index : {&byName_, &byPath_}) {
                Matches& m = (*index)[index == &byName_ ? o->name() : o->path()];
                if (m.count++ == 0) m.first = o;
            }
        }
    }

    // A collider or body scaled to nothing on some axis has no shape the physics can work with.
    void checkShapesHaveSize() const {
        for (SceneObject* o : scene_.objectsInOrder()) {
            if (!o->find<Collider>() && !o->find<RigidBody>()) continue;
            for (SceneObject* at = o; at; at = at->parent()) {
                const Vec3 scale = at->localScale();
                if (scale.x != 0 && scale.y != 0 && scale.z != 0) continue;
                Where where{file_, at->path(), {}, "scale"};
                where.fail(at == o ? "a zero scale on an object with a collider or a body"
                                   : "a zero scale above '" + o->path() + "', which has a collider or a body");
            }
        }
    }

    Scene& scene_;
    const ComponentRegistry& registry_;
    const std::string& file_;
    const AssetDefs& shared_;
    const AssetDefs& local_;
    UsedAssets& used_;
    std::vector<Pending> pending_;
    struct Matches {
        int count = 0;
        SceneObject* first = nullptr;
    };
    bool indexed_ = false;
    std::unordered_map<std::string, Matches> byName_, byPath_;
    std::map<std::string, std::shared_ptr<Material>> materials_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::map<std::string, std::shared_ptr<Mesh>> meshes_;
};

class JsonFieldReader final : public FieldReader {
public:
    JsonFieldReader(SceneBuild& build, SceneObject& self, const json& value, Where where)
        : build_(build), self_(self), value_(value), where_(std::move(where)) {}

    bool readBool() override {
        if (!value_.is_boolean()) wrong("true or false");
        return value_.get<bool>();
    }
    int readInt() override {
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
        if (value_.is_null()) return nullptr;
        if (!value_.is_string()) wrong("an object's name or path");
        return build_.resolveObject(value_.get<std::string>(), self_, where_);
    }
    std::vector<SceneObject*> readObjects() override {
        if (!value_.is_array()) wrong("a list of object names or paths");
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
    [[noreturn]] void fail(const std::string& problem) override { where_.fail(problem); }

private:
    [[noreturn]] void wrong(const char* expected) { where_.fail(std::string("must be ") + expected + ", not " + typeOf(value_)); }

    template <class T>
    std::shared_ptr<T> assetNamed() {
        if (value_.is_null()) return nullptr;
        if (!value_.is_string()) wrong("an asset name");
        return build_.asset<T>(value_.get<std::string>(), where_);
    }

    SceneBuild& build_;
    SceneObject& self_;
    const json& value_;
    Where where_;
};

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

}  // namespace

ContentLibrary::ContentLibrary(fs::path folder, const ComponentRegistry& registry)
    : folder_(std::move(folder)), registry_(registry), impl_(std::make_unique<Impl>()) {}

ContentLibrary::~ContentLibrary() = default;

namespace {
// Runs one step of reading `file`; whatever escapes it (a library's exception, a filesystem
// error, memory running out) reaches the user as a ContentError naming the file.
template <class Step>
auto readingFile(const std::string& file, Step&& step) {
    try {
        return step();
    } catch (const ContentError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw ContentError(file + ": not enough memory to read it");
    } catch (const std::exception& e) {
        throw ContentError(file + ": " + e.what());
    }
}

// A path inside the content folder as the build file gives it.
std::string contentPath(const json& entry, const Where& where) {
    std::string path = entry.get<std::string>();
    if (path.find('\0') != std::string::npos) where.fail("a file path may not hold a NUL character");
    return path;
}

void checkScene(json& document, const std::string& file, const std::map<std::string, json>& sharedTemplates) {
    Where where{file, {}, {}, {}};
    checkKeys(document, {"name", "note", "objects", "templates", "materials", "clips", "meshes"}, where, "a scene file");
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) where.fail("a scene needs 'objects', a list of objects");
    std::map<std::string, json> templates = sharedTemplates;
    if (auto t = document.find("templates"); t != document.end()) {
        if (!t->is_object()) where.fail("'templates' must map template names to objects");
        for (const auto& [name, def] : t->items()) templates[name] = def;
    }
    TemplateExpansion expansion(templates, document, file);
    for (std::size_t i = 0; i < objects->size(); ++i) expansion.expand((*objects)[i], "", 0, i);
}
}  // namespace

namespace {
// Reads, checks and keeps the scene in `file`, its templates expanded.
void addScene(ContentLibrary::Impl& impl, const std::string& file, std::string name,
              const std::map<std::string, json>& templates) {
    readingFile(file, [&] {
        ContentLibrary::Impl::SceneSource source{file, readContentJson(file), {}, std::move(name)};
        checkScene(source.document, source.file, templates);
        source.assets.add(source.document, source.file);
        checkEveryAsset(source.assets);
        impl.scenes.push_back(std::move(source));
    });
}
}  // namespace

std::shared_ptr<ContentLibrary> ContentLibrary::load(const fs::path& folder, const ComponentRegistry& registry,
                                                     std::vector<MissingScene>* missing) {
    auto library = std::make_shared<ContentLibrary>(folder, registry);
    const fs::path buildFile = folder / "build.json";
    std::map<std::string, json> templates;
    std::vector<std::pair<fs::path, std::string>> sceneFiles;  // the file, and its name in the build list
    readingFile(buildFile.string(), [&] {
        json build = readContentJson(buildFile);
        Where where{buildFile.string(), {}, {}, {}};
        checkKeys(build, {"scenes", "settings", "assets", "note"}, where, "the build file");
        if (auto assets = build.find("assets"); assets != build.end()) {
            if (!assets->is_string()) where.fail("'assets' must be the path of the assets file");
            const fs::path assetsFile = folder / contentPath(*assets, where);
            library->impl_->sharedAssetsName = fs::path(contentPath(*assets, where)).lexically_normal().generic_string();
            readingFile(assetsFile.string(), [&] {
                json doc = readContentJson(assetsFile);
                Where assetsWhere{assetsFile.string(), {}, {}, {}};
                checkKeys(doc, {"materials", "clips", "meshes", "templates", "note"}, assetsWhere, "the assets file");
                library->impl_->sharedAssets.add(doc, assetsFile.string());
                checkEveryAsset(library->impl_->sharedAssets);
                if (auto t = doc.find("templates"); t != doc.end()) {
                    if (!t->is_object()) assetsWhere.fail("'templates' must map template names to objects");
                    for (auto& [name, def] : t->items()) templates[name] = std::move(def);
                }
            });
        }
        if (auto settings = build.find("settings"); settings != build.end()) {
            Where s = where;
            s.field = "settings";
            checkKeys(*settings, {"queriesHitTriggers"}, s, "the settings");
            if (auto q = settings->find("queriesHitTriggers"); q != settings->end()) {
                if (!q->is_boolean()) s.fail("'queriesHitTriggers' must be true or false");
                library->settings_.queriesHitTriggers = q->get<bool>();
            }
        }
        auto scenes = build.find("scenes");
        if (scenes == build.end() || !scenes->is_array() || scenes->empty())
            where.fail("'scenes' must list the scene files in build order");
        for (const auto& entry : *scenes) {
            if (!entry.is_string()) where.fail("every entry of 'scenes' must be a scene file path");
            const fs::path relative = fs::path(contentPath(entry, where)).lexically_normal();
            sceneFiles.emplace_back(folder / relative, relative.generic_string());
        }
    });
    for (std::size_t i = 0; i < sceneFiles.size(); ++i) {
        const auto& [file, name] = sceneFiles[i];
        std::error_code ec;
        if (missing && !fs::exists(file, ec)) {
            missing->push_back({static_cast<int>(i), name});
            continue;
        }
        addScene(*library->impl_, file.string(), name, templates);
        library->impl_->scenes.back().buildIndex = static_cast<int>(i);
    }
    // Build every scene once, without running any hook, so a mistake stops the game at start.
    Engine scratch;
    for (int i = 0; i < library->sceneCount(); ++i) {
        auto trial = scratch.makeScene(i, library->sceneFile(i));
        trial->beginLoading();
        library->build(i, *trial);
    }
    return library;
}

std::vector<ContentLibrary::UnusedAsset> ContentLibrary::unusedAssets() const {
    std::vector<UnusedAsset> unused;
    auto collect = [&](const AssetDefs& defs, const std::string& shownFile) {
        auto kind = [&](const char* kindName, const auto& map) {
            for (const auto& [name, def] : map)
                if (!impl_->usedAssets.contains({kindName, def.second, name})) unused.push_back({shownFile, kindName, name});
        };
        kind("materials", defs.materials);
        kind("clips", defs.clips);
        kind("meshes", defs.meshes);
    };
    if (!impl_->sharedAssetsName.empty()) collect(impl_->sharedAssets, impl_->sharedAssetsName);
    for (const auto& scene : impl_->scenes) collect(scene.assets, scene.name);
    return unused;
}

const std::string& ContentLibrary::sceneName(int index) const { return impl_->scenes.at(static_cast<std::size_t>(index)).name; }
int ContentLibrary::buildIndex(int index) const { return impl_->scenes.at(static_cast<std::size_t>(index)).buildIndex; }

std::shared_ptr<ContentLibrary> ContentLibrary::loadScene(const fs::path& sceneFile, const ComponentRegistry& registry) {
    auto library = std::make_shared<ContentLibrary>(sceneFile.parent_path(), registry);
    addScene(*library->impl_, sceneFile.string(), sceneFile.filename().string(), {});
    Engine scratch;
    auto trial = scratch.makeScene(0, library->sceneFile(0));
    trial->beginLoading();
    library->build(0, *trial);
    return library;
}

int ContentLibrary::sceneCount() const { return static_cast<int>(impl_->scenes.size()); }

const std::string& ContentLibrary::sceneFile(int index) const { return impl_->scenes.at(static_cast<std::size_t>(index)).file; }

void ContentLibrary::build(int index, Scene& scene) const {
    const auto& source = impl_->scenes.at(static_cast<std::size_t>(index));
    readingFile(source.file, [&] {
        SceneBuild build(scene, registry_, source.file, impl_->sharedAssets, source.assets, impl_->usedAssets);
        build.run(source.document);
    });
}

std::vector<BuildEntry> ContentLibrary::buildList() const {
    std::vector<BuildEntry> entries;
    for (int i = 0; i < sceneCount(); ++i)
        entries.push_back({impl_->scenes[static_cast<std::size_t>(i)].name,
                           [self = shared_from_this(), i](Scene& scene) { self->build(i, scene); }});
    return entries;
}

void ContentLibrary::installInto(Engine& engine) const {
    engine.scenes().setBuildList(buildList());
    engine.physics().setQueriesHitTriggers(settings_.queriesHitTriggers);
}
