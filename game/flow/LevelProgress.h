#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class KeyValueStore;

/// Keeps the player's progress in the store: a level counts as reached when it opens, and the
/// level after it once its win panel is up. The menu's `LevelSelect` reads it back.
class LevelProgress : public Component {
public:
    /// The store key: the highest build index reached.
    static constexpr std::string_view kReachedKey = "reachedLevel";
    /// The highest build index reached so far; 0 before any level was opened.
    static int reached(const KeyValueStore& store);

    /// The level's win panel.
    Ref<SceneObject> winPanel;

    void onCreate() override;
    void onFrame() override;

private:
    void reach(int buildIndex);
    bool wonRecorded_ = false;
};
