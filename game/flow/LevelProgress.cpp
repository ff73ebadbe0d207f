#include "game/flow/LevelProgress.h"

#include "engine/Engine.h"

int LevelProgress::reached(const KeyValueStore& store) { return store.getInt(kReachedKey); }

void LevelProgress::reach(int buildIndex) {
    if (!engine().scenes().validIndex(buildIndex)) return;
    KeyValueStore& store = engine().store();
    // A store that cannot be written keeps the value in memory for this run.
    if (reached(store) < buildIndex) store.setInt(kReachedKey, buildIndex);
}

void LevelProgress::onCreate() { reach(scene().buildIndex()); }

void LevelProgress::onFrame() {
    if (wonRecorded_ || !winPanel || !winPanel->activeInHierarchy()) return;
    wonRecorded_ = true;
    reach(scene().buildIndex() + 1);
}
