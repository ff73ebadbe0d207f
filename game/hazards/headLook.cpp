/*
 * Turns an object towards the player's current position every frame.
 */
#include "game/hazards/headLook.h"

#include "engine/core/SceneObject.h"

void headLook::onFrame() {
    if (SceneObject* target = player.get()) object().lookAt(target->position());
}
