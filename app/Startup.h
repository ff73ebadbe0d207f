#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/ads/AdService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"

class Engine;

/// Start-up that cannot go on: a bad scene index, an unusable option value.
class StartupError : public std::runtime_error {
public:
    explicit StartupError(const std::string& what) : std::runtime_error(what) {}
};

/// Registers every component type of the engine and the game.
void registerAllComponents(ComponentRegistry& registry);

/// Every component type of the engine and the game, and the content read with them.
class GameContent {
public:
    /// Reads and checks the content folder; throws ContentError. With `missing`, scene files
    /// that do not exist are listed there instead (see `ContentLibrary::load`).
    static GameContent load(const std::filesystem::path& folder,
                            std::vector<ContentLibrary::MissingScene>* missing = nullptr);

    const ContentLibrary& library() const { return *library_; }
    const ComponentRegistry& registry() const { return *registry_; }

private:
    // The library refers to the registry, so the registry goes last.
    std::unique_ptr<ComponentRegistry> registry_;
    std::shared_ptr<ContentLibrary> library_;
};

/// Whether the simulated ad networks have an advert ready.
struct AdSettings {
    bool interstitial = true;
    bool rewarded = true;
    /// How a rewarded video that is ready ends ("skip" and "fail" report false to the game).
    AdService::RewardedEnd rewardedEnd = AdService::RewardedEnd::Watched;
};

/// Reads "interstitial=on|off,rewarded=on|off|skip|fail" (either part may be left out); throws
/// StartupError naming the bad part.
AdSettings parseAdSettings(std::string_view text);

/// How a run starts.
struct StartSettings {
    int scene = 0;
    std::uint32_t seed = 1;
    std::filesystem::path store;  ///< the store file; empty: a store in memory only
    AdSettings ads;
};

/// Throws StartupError "<where>: build index N is not in the build list (it has M scenes)" for a
/// first scene the content does not have, so a command can refuse it before it opens any output.
void checkStartScene(const GameContent& content, int scene, const std::string& where);

/// Installs the content in `engine`, opens the store, sets the ads and the seed, and activates
/// the first scene. Throws StartupError for a scene outside the build list and ContentError when
/// the scene cannot be built.
void startGame(Engine& engine, const GameContent& content, const StartSettings& settings);

/// The bundled content: a "content" folder beside the executable, else the installed one
/// (`<prefix>/share/holdpoint/content` for `<prefix>/bin/holdpoint`); for a program of the build
/// tree, the source tree's.
std::filesystem::path defaultContentFolder();
