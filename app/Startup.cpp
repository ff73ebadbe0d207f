/*
 * Gets a run ready: finds the content folder, loads content through a filled component registry,
 * reads the advert option and brings an engine to its first scene. `startGame` takes a loaded
 * `GameContent` and activates the scene last, so that library, store, adverts and seed are already
 * in place. Settings that cannot be used are reported by throwing `StartupError`.
 */
#include "app/Startup.h"

#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "game/GameComponents.h"

namespace fs = std::filesystem;

void registerAllComponents(ComponentRegistry& registry) {
    registerEngineComponents(registry);
    registerGameComponents(registry);
}

GameContent GameContent::load(const fs::path& folder, std::vector<ContentLibrary::MissingScene>* missing) {
    GameContent content;
    // On the heap, so its address stays the same when the `GameContent` is moved; the library
    // refers to it. It must be filled before the library is loaded with it.
    content.registry_ = std::make_unique<ComponentRegistry>();
    registerAllComponents(*content.registry_);
    content.library_ = ContentLibrary::load(folder, *content.registry_, missing);
    return content;
}

AdSettings parseAdSettings(std::string_view text) {
    AdSettings ads;
    // Empty text keeps the defaults, and a later part overrides an earlier one of its kind. A
    // trailing comma is accepted, since nothing is left to read, but an empty part before a comma
    // throws.
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        std::size_t equals = part.find('=');
        std::string_view kind = part.substr(0, equals);
        std::string_view state = equals == std::string_view::npos ? std::string_view{} : part.substr(equals + 1);
        const bool onOff = state == "on" || state == "off";
        if (kind == "interstitial" && onOff) {
            ads.interstitial = state == "on";
        } else if (kind == "rewarded" && (onOff || state == "skip" || state == "fail")) {
            // Skip and fail still count as ready: "rewarded=skip" sets `rewarded` to true and the
            // end to `Skipped`.
            ads.rewarded = state != "off";
            ads.rewardedEnd = state == "skip"   ? AdService::RewardedEnd::Skipped
                              : state == "fail" ? AdService::RewardedEnd::Failed
                                                : AdService::RewardedEnd::Watched;
        } else {
            throw StartupError("--ads: expected interstitial=on|off or rewarded=on|off|skip|fail, not '" +
                               std::string(part) + "'");
        }
    }
    return ads;
}

void checkStartScene(const GameContent& content, int scene, const std::string& where) {
    const int count = content.library().sceneCount();
    if (scene < 0 || scene >= count)
        throw StartupError(where + ": build index " + std::to_string(scene) + " is not in the build list (it has " +
                           std::to_string(count) + " scenes)");
}

void startGame(Engine& engine, const GameContent& content, const StartSettings& settings) {
    content.library().installInto(engine);
    if (!settings.store.empty())
        engine.useStore(KeyValueStore::open(settings.store, [&engine](const std::string& line) { engine.diagnostic(line); }));
    engine.ads().setInterstitialReady(settings.ads.interstitial);
    engine.ads().setRewardedReady(settings.ads.rewarded);
    engine.ads().setRewardedEnd(settings.ads.rewardedEnd);
    // Seeded before activation, so that random draws made while the scene starts follow from the
    // seed too.
    engine.random().reseed(settings.seed);
    // Checked after the library is installed and whether or not the caller used `checkStartScene`,
    // so a bad index never reaches `activate`.
    if (!engine.scenes().validIndex(settings.scene))
        throw StartupError("scene " + std::to_string(settings.scene) + " is not in the build list (it has " +
                           std::to_string(engine.scenes().sceneCount()) + " scenes)");
    engine.activate(settings.scene);
}

fs::path defaultContentFolder() {
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    // Without /proc (the browser) the content is where the build packed it.
    if (ec) return HOLDPOINT_CONTENT_DIR;
    // An installed program plays the content installed with it, wherever it was built.
    const fs::path beside = executable.parent_path() / "content";
    // Works on the text of the path alone: /usr/bin/../share would become /usr/share, whether or
    // not it exists.
    const fs::path shared = (executable.parent_path() / HOLDPOINT_INSTALLED_CONTENT).lexically_normal();
    for (const fs::path& folder : {beside, shared})
        if (fs::exists(folder / "build.json", ec)) return folder;
    // A program of the build tree (the game, its tests, its benchmarks) plays the source tree's.
    const fs::path fromBuild = executable.lexically_relative(fs::weakly_canonical(HOLDPOINT_BUILD_DIR, ec));
    // An executable outside the build folder gives a path starting with "..". With a build folder
    // /b, /b/app/run gives app/run and counts as inside, while /usr/bin/run gives ../usr/bin/run.
    if (!fromBuild.empty() && *fromBuild.begin() != "..") return HOLDPOINT_CONTENT_DIR;
    return shared;  // where it belongs, so that the refusal names it
}
