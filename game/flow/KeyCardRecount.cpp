/*
 * Activates the key card once, when the holders' completion is spent and enough eggs count.
 */
#include "game/flow/KeyCardRecount.h"

#include "engine/core/SceneObject.h"

void KeyCardRecount::onFrame() {
    if (done_ || !eggs_.completionSpent() || eggs_.count() < eggs) return;
    done_ = true;
    keyCard.require("keyCard").setActive(true);
}
