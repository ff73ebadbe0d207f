#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentSchema.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/scenes/SceneLoader.h"

class Engine;

/// Project settings that live in the content's build file.
struct ProjectSettings {
    /// Whether ray casts and other queries hit trigger volumes (default: they do not).
    bool queriesHitTriggers = false;
};

/// The bundled game read from a content folder: the build list ("build.json"), the shared
/// assets ("assets.json") and every scene of the build list, parsed and checked once at load.
class ContentLibrary : public std::enable_shared_from_this<ContentLibrary> {
public:
    /// A build list entry whose scene file does not exist.
    struct MissingScene {
        int buildIndex;
        std::string name;
    };
    /// An asset that is defined but that no scene uses.
    struct UnusedAsset {
        std::string file;  ///< relative to the content folder
        std::string kind;  ///< "materials", "clips" or "meshes"
        std::string name;
    };

    /// Reads and checks everything under `folder`; throws ContentError naming the file, object,
    /// component and field of the first mistake. With `missing` (`holdpoint check`), a scene file
    /// that does not exist is listed there and left out instead.
    static std::shared_ptr<ContentLibrary> load(const std::filesystem::path& folder, const ComponentRegistry& registry,
                                                std::vector<MissingScene>* missing = nullptr);

    /// Reads a single scene file (tests, fixtures) with the assets of `folder` if it has any.
    static std::shared_ptr<ContentLibrary> loadScene(const std::filesystem::path& sceneFile,
                                                     const ComponentRegistry& registry);

    /// The build list, for `SceneLoader::setBuildList`, its scenes named relative to the content
    /// folder ("scenes/level1.json"), so traces and diagnostics hold no path of the machine; its
    /// builders keep this library alive.
    std::vector<BuildEntry> buildList() const;
    /// Builds scene `index` into `scene` (which must be loading).
    void build(int index, Scene& scene) const;
    const ProjectSettings& settings() const { return settings_; }
    /// The build index of the first level ("firstLevel" of the build file; 2 when it says none).
    int firstLevel() const { return firstLevel_; }
    int sceneCount() const;
    const std::string& sceneFile(int index) const;
    /// Scene `index` named relative to the content folder, and its place in the build list.
    const std::string& sceneName(int index) const;
    int buildIndex(int index) const;
    /// The assets that no scene of the build list uses.
    std::vector<UnusedAsset> unusedAssets() const;
    /// Every object (by name and by path, each scene built anew), asset and template the folder
    /// defines, built-in meshes included, each once and in name order: the enums of its schema.
    ContentNames names() const;
    const std::filesystem::path& folder() const { return folder_; }

    /// Installs the build list and the project settings in `engine`.
    void installInto(Engine& engine) const;

    struct Impl;
    ~ContentLibrary();
    ContentLibrary(std::filesystem::path folder, const ComponentRegistry& registry);

private:
    std::filesystem::path folder_;
    const ComponentRegistry& registry_;
    ProjectSettings settings_;
    int firstLevel_ = SceneLoader::kDefaultFirstLevel;
    std::unique_ptr<Impl> impl_;
};
