/*
 * Checks whether the next build index exists and shows one control or the other.
 */
#include "game/flow/LastLevelWin.h"

#include "engine/Engine.h"

void LastLevelWin::onCreate() {
    const bool last = !engine().scenes().validIndex(scene().buildIndex() + 1);
    next.require("next").setActive(!last);
    finished.require("finished").setActive(last);
}
