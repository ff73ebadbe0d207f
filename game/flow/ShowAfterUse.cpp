/*
 * Waits for the watched object to be seen active, then for its absence, and shows the other object
 * once. An object not yet revealed therefore does not count as used.
 */
#include "game/flow/ShowAfterUse.h"

#include "engine/core/SceneObject.h"

void ShowAfterUse::onFrame() {
    if (done_) return;
    const SceneObject* watched = used.get();
    const bool present = watched && watched->activeInHierarchy() && !watched->destroyed();
    if (present) {
        seenActive_ = true;
        return;
    }
    if (!seenActive_) return;
    done_ = true;
    show.require("show").setActive(true);
}
