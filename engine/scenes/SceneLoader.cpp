/*
 * Turns scene load requests into at most one scene switch per call of takeDueActivation. Requests
 * are checked against the build list as they are made; a plain one waits in a single slot,
 * background ones wait in a list in the order they came. sceneReplaced then drops whatever is
 * still waiting.
 */
#include "engine/scenes/SceneLoader.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Events.h"

const BuildEntry& SceneLoader::entry(int index) const {
    if (!validIndex(index))
        throw std::out_of_range("build index " + std::to_string(index) + " is outside the build list (0.." +
                                std::to_string(sceneCount() - 1) + ")");
    return entries_[static_cast<std::size_t>(index)];
}

bool SceneLoader::refuseInvalid(int buildIndex, const char* what) {
    if (validIndex(buildIndex)) return false;
    events_.publish(EventKind::Diagnostic, std::string(what) + " refused: build index " + std::to_string(buildIndex) +
                                               " is outside the build list (0.." + std::to_string(sceneCount() - 1) +
                                               "); the current scene stays");
    return true;
}

bool SceneLoader::load(int buildIndex) {
    if (refuseInvalid(buildIndex, "scene load")) return false;
    // One slot only: a second plain load before the switch overwrites the first.
    plainLoad_ = buildIndex;
    return true;
}

std::shared_ptr<BackgroundLoad> SceneLoader::loadInBackground(int buildIndex) {
    if (refuseInvalid(buildIndex, "background scene load")) return nullptr;
    auto load = std::make_shared<BackgroundLoad>(buildIndex);
    background_.push_back(load);
    return load;
}

std::optional<int> SceneLoader::takeDueActivation() {
    // Returning here leaves the background loads where they were, not advanced.
    if (plainLoad_) return std::exchange(plainLoad_, std::nullopt);
    for (auto it = background_.begin(); it != background_.end(); ++it) {
        BackgroundLoad& load = **it;
        // A new load starts at 0, so its first pass only lifts it to 0.9 and a later pass can
        // activate it.
        if (load.progress_ >= 0.9f && load.activationAllowed_) {
            load.progress_ = 1.0f;
            load.done_ = true;
            // Copied before the erase, which may free the load if the requester kept no pointer to
            // it.
            const int index = load.buildIndex_;
            // Taken once: a scene that fails to build is not retried every frame.
            background_.erase(it);
            return index;
        }
        load.progress_ = 0.9f;
    }
    return std::nullopt;
}

void SceneLoader::sceneReplaced(int) {
    plainLoad_.reset();
    background_.clear();
}
