/*
 * Loads a content folder once, checks it, and then builds scenes from the parsed documents as
 * often as asked. load reads the build file, then the shared assets it names, then each scene with
 * the shared templates at hand, and finally builds every loaded scene on a scratch engine. Those
 * trial builds also record which assets were asked for, and unusedAssets relies on that record.
 * Scenes are addressed by their position among the loaded ones, which can differ from the build
 * index once a missing scene was left out.
 */
#include "engine/content/ContentLibrary.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "engine/Engine.h"
#include "engine/content/ContentAssets.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentJson.h"
#include "engine/content/ContentValues.h"
#include "engine/content/SceneBuild.h"
#include "engine/content/TemplateExpansion.h"
#include "engine/core/Mesh.h"
#include "engine/physics/PhysicsWorld.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

struct ContentLibrary::Impl {
    struct SceneSource {
        std::string file;
        json document;
        AssetDefs assets;
        std::string name;  ///< the file relative to the content folder, as the build list gives it
        // Place in the build list as written: with three entries and the second missing, the two
        // loaded scenes carry 0 and 2.
        int buildIndex = 0;
    };
    std::vector<SceneSource> scenes;
    AssetDefs sharedAssets;
    /// The assets some scene build asked for: (kind, file that defines it, name).
    mutable std::set<std::tuple<std::string, std::string, std::string>> usedAssets;
    std::string sharedAssetsName;  ///< the shared assets file relative to the content folder
    std::set<std::string> templateNames;  ///< shared and scenes' own
};

// `registry` is kept by reference, so it must outlive the library, which build list entries can
// keep alive after the caller has let go of it.
ContentLibrary::ContentLibrary(fs::path folder, const ComponentRegistry& registry)
    : folder_(std::move(folder)), registry_(registry), impl_(std::make_unique<Impl>()) {}

// Defined here because unique_ptr can destroy Impl only where the struct is complete.
ContentLibrary::~ContentLibrary() = default;

namespace {
// Runs one step of reading `file`; whatever escapes it (a library's exception, a filesystem
// error, memory running out) reaches the user as a ContentError naming the file.
template <class Step>
auto readingFile(const std::string& file, Step&& step) {
    // Calls may nest, as for the assets file inside the build file: the inner one names its own
    // file, and the outer one lets that ContentError pass unchanged.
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
    // File calls take a C string and stop at the first NUL, so the rest of such a path would be
    // dropped silently.
    if (path.find('\0') != std::string::npos) where.fail("a file path may not hold a NUL character");
    return path;
}

// Works on the caller's document, not on a copy: the objects expanded here are what build() later
// reads.
void checkScene(json& document, const std::string& file, const std::map<std::string, json>& sharedTemplates) {
    Where where{file, {}, {}, {}};
    checkKeys(document, {"name", "note", "objects", "templates", "materials", "clips", "meshes"}, where, "a scene file");
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) where.fail("a scene needs 'objects', a list of objects");
    // A copy, so that a scene's own template replaces a shared one of the same name for this scene
    // only.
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
        if (auto t = source.document.find("templates"); t != source.document.end())
            for (const auto& [templateName, def] : t->items()) impl.templateNames.insert(templateName);
        // Added last, so a scene that fails a check never enters the list. The build index is
        // still 0 here; load sets it afterwards.
        impl.scenes.push_back(std::move(source));
    });
}
}  // namespace

std::shared_ptr<ContentLibrary> ContentLibrary::load(const fs::path& folder, const ComponentRegistry& registry,
                                                     std::vector<MissingScene>* missing) {
    // Owned by a shared_ptr from the start, since buildList calls shared_from_this.
    auto library = std::make_shared<ContentLibrary>(folder, registry);
    const fs::path buildFile = folder / "build.json";
    std::map<std::string, json> templates;
    // Gathered first and read after the lambda, so the whole build file is checked before any
    // scene is opened.
    std::vector<std::pair<fs::path, std::string>> sceneFiles;  // the file, and its name in the build list
    readingFile(buildFile.string(), [&] {
        json build = readContentJson(buildFile);
        Where where{buildFile.string(), {}, {}, {}};
        checkKeys(build, {"scenes", "firstLevel", "settings", "assets", "note"}, where, "the build file");
        if (auto assets = build.find("assets"); assets != build.end()) {
            if (!assets->is_string()) where.fail("'assets' must be the path of the assets file");
            const fs::path assetsFile = folder / contentPath(*assets, where);
            // Normalised for display: "./assets.json" becomes "assets.json". An empty name tells
            // unusedAssets that there is no assets file.
            library->impl_->sharedAssetsName = fs::path(contentPath(*assets, where)).lexically_normal().generic_string();
            readingFile(assetsFile.string(), [&] {
                json doc = readContentJson(assetsFile);
                Where assetsWhere{assetsFile.string(), {}, {}, {}};
                checkKeys(doc, {"materials", "clips", "meshes", "templates", "note"}, assetsWhere, "the assets file");
                library->impl_->sharedAssets.add(doc, assetsFile.string());
                checkEveryAsset(library->impl_->sharedAssets);
                if (auto t = doc.find("templates"); t != doc.end()) {
                    if (!t->is_object()) assetsWhere.fail("'templates' must map template names to objects");
                    for (auto& [name, def] : t->items()) {
                        library->impl_->templateNames.insert(name);
                        templates[name] = std::move(def);
                    }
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
        // An empty list is refused too, which keeps the upper bound for 'firstLevel' below from
        // falling under 0: three entries allow 0 to 2.
        if (scenes == build.end() || !scenes->is_array() || scenes->empty())
            where.fail("'scenes' must list the scene files in build order");
        for (const auto& entry : *scenes) {
            if (!entry.is_string()) where.fail("every entry of 'scenes' must be a scene file path");
            const fs::path relative = fs::path(contentPath(entry, where)).lexically_normal();
            sceneFiles.emplace_back(folder / relative, relative.generic_string());
        }
        if (auto first = build.find("firstLevel"); first != build.end()) {
            Where f = where;
            f.field = "firstLevel";
            // Counted in the build list as written: `check` still names a scene that is missing.
            library->firstLevel_ = static_cast<int>(wholeNumber(*first, f, "", 0, static_cast<long long>(scenes->size()) - 1));
        }
    });
    for (std::size_t i = 0; i < sceneFiles.size(); ++i) {
        const auto& [file, name] = sceneFiles[i];
        std::error_code ec;
        // Without `missing` the file is not probed here, and opening it in addScene throws
        // instead. The error_code overload reports failure as false, so a path that cannot be
        // examined counts as missing.
        if (missing && !fs::exists(file, ec)) {
            missing->push_back({static_cast<int>(i), name});
            continue;
        }
        addScene(*library->impl_, file.string(), name, templates);
        // `i` also counts the skipped entries, whereas back() is the scene just added.
        library->impl_->scenes.back().buildIndex = static_cast<int>(i);
    }
    // Build every scene once, without running any hook, so a mistake stops the game at start.
    Engine scratch;
    for (int i = 0; i < library->sceneCount(); ++i) {
        auto trial = scratch.makeScene(i, library->sceneFile(i));
        // build() needs a scene that is already loading, so this comes first.
        trial->beginLoading();
        library->build(i, *trial);
    }
    return library;
}

// A scene left out as missing was never built, so assets that only it uses are listed as well.
std::vector<ContentLibrary::UnusedAsset> ContentLibrary::unusedAssets() const {
    std::vector<UnusedAsset> unused;
    auto collect = [&](const AssetDefs& defs, const std::string& shownFile) {
        // The lookup includes the file stored with the definition, so a scene's own material and a
        // shared one of the same name are judged apart. `shownFile` serves only the report.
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

ContentNames ContentLibrary::names() const {
    // The sets give each name once and in order; the meshes start out with the built-in ones.
    std::set<std::string> objects, materials, clips, meshes(Mesh::builtInNames().begin(), Mesh::builtInNames().end());
    auto collect = [&](const AssetDefs& defs) {
        for (const auto& [name, def] : defs.materials) materials.insert(name);
        for (const auto& [name, def] : defs.clips) clips.insert(name);
        for (const auto& [name, def] : defs.meshes) meshes.insert(name);
    };
    collect(impl_->sharedAssets);
    Engine scratch;
    for (int i = 0; i < sceneCount(); ++i) {
        collect(impl_->scenes[static_cast<std::size_t>(i)].assets);
        auto scene = scratch.makeScene(buildIndex(i), sceneFile(i));
        scene->beginLoading();
        build(i, *scene);
        for (const SceneObject* o : scene->objectsInOrder()) {
            objects.insert(o->name());
            objects.insert(o->path());
        }
    }
    auto list = [](const std::set<std::string>& names) { return std::vector<std::string>(names.begin(), names.end()); };
    return {list(objects), list(materials), list(clips), list(meshes), list(impl_->templateNames)};
}

// at() throws for an index out of range, negative ones included: -1 becomes the largest size_t.
const std::string& ContentLibrary::sceneName(int index) const { return impl_->scenes.at(static_cast<std::size_t>(index)).name; }
int ContentLibrary::buildIndex(int index) const { return impl_->scenes.at(static_cast<std::size_t>(index)).buildIndex; }

std::shared_ptr<ContentLibrary> ContentLibrary::loadScene(const fs::path& sceneFile, const ComponentRegistry& registry) {
    auto library = std::make_shared<ContentLibrary>(sceneFile.parent_path(), registry);
    // The one scene takes position 0 and build index 0 and goes by its bare file name. No build
    // file is read, so the settings and the first level keep their defaults.
    addScene(*library->impl_, sceneFile.string(), sceneFile.filename().string(), {});
    Engine scratch;
    auto trial = scratch.makeScene(0, library->sceneFile(0));
    trial->beginLoading();
    library->build(0, *trial);
    return library;
}

int ContentLibrary::sceneCount() const { return static_cast<int>(impl_->scenes.size()); }

const std::string& ContentLibrary::sceneFile(int index) const { return impl_->scenes.at(static_cast<std::size_t>(index)).file; }

// Reads the stored document without changing it, so a scene can be built again and again. Though
// const, a build can add to usedAssets, which is mutable.
void ContentLibrary::build(int index, Scene& scene) const {
    const auto& source = impl_->scenes.at(static_cast<std::size_t>(index));
    readingFile(source.file, [&] {
        SceneBuild build(scene, registry_, source.file, impl_->sharedAssets, source.assets, impl_->usedAssets);
        build.run(source.document);
    });
}

std::vector<BuildEntry> ContentLibrary::buildList() const {
    std::vector<BuildEntry> entries;
    // `i` is the position among the loaded scenes, as build() expects. The captured `self` keeps
    // the documents and assets alive for as long as the entry is held.
    for (int i = 0; i < sceneCount(); ++i)
        entries.push_back({impl_->scenes[static_cast<std::size_t>(i)].name,
                           [self = shared_from_this(), i](Scene& scene) { self->build(i, scene); }});
    return entries;
}

// Goes through buildList, so the library must be owned by a shared_ptr, as load and loadScene
// return it; otherwise shared_from_this throws.
void ContentLibrary::installInto(Engine& engine) const {
    engine.scenes().setBuildList(buildList(), firstLevel_);
    engine.physics().setQueriesHitTriggers(settings_.queriesHitTriggers);
}
