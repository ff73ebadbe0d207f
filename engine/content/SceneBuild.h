#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/BoundCall.h"

class ComponentRegistry;
class Component;
class Scene;
class SceneObject;
class Material;
struct AudioClip;
struct AssetDefs;
struct ComponentType;
struct Mesh;
struct Where;

/// One scene build: the objects made so far and the assets instantiated for this scene.
class SceneBuild {
public:
    /// The assets a build asked for: (kind, file that defines it, name).
    using UsedAssets = std::set<std::tuple<std::string, std::string, std::string>>;
    SceneBuild(Scene& scene, const ComponentRegistry& registry, const std::string& file, const AssetDefs& shared,
               const AssetDefs& local, UsedAssets& used);

    /// Makes the objects of a checked, expanded scene document, then configures their components.
    void run(const nlohmann::json& document);

    /// The object a reference names: ".", "./child/grandchild", a unique name or a path.
    SceneObject* resolveObject(const std::string& ref, SceneObject& self, const Where& where);
    /// The asset of type T named `name`, made once per build.
    template <class T>
    std::shared_ptr<T> asset(const std::string& name, const Where& where);
    BoundCall resolveCall(const nlohmann::json& v, SceneObject& self, const Where& where);

    const std::string& file() const { return file_; }

private:
    struct Pending {
        SceneObject* object;
        Component* component;
        const ComponentType* type;
        const nlohmann::json* definition;
    };
    struct Matches {
        int count = 0;
        SceneObject* first = nullptr;
    };

    template <class T>
    static const char* kindOf();
    template <class T>
    std::map<std::string, std::shared_ptr<T>>& cacheFor();

    void createObject(const nlohmann::json& node, SceneObject* parent, std::size_t index);
    void createComponent(SceneObject& object, const nlohmann::json& def, Where where);
    void configure(const Pending& pending);
    void indexObjects();
    void applyRefusals() const;

    Scene& scene_;
    const ComponentRegistry& registry_;
    const std::string& file_;
    const AssetDefs& shared_;
    const AssetDefs& local_;
    UsedAssets& used_;
    std::vector<Pending> pending_;
    bool indexed_ = false;
    std::unordered_map<std::string, Matches> byName_, byPath_;
    std::map<std::string, std::shared_ptr<Material>> materials_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::map<std::string, std::shared_ptr<Mesh>> meshes_;
};
