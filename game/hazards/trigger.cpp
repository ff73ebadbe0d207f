/*
 * Swaps the trigger's object for an information object when the player enters.
 */
#include "game/hazards/trigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"

void trigger::onTriggerEnter(Collider& other) {
    if (other.object().tag() != Tags::Player) return;
    Info.require("Info").setActive(true);
    object().setActive(false);
}
