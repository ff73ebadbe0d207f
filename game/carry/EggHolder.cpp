/*
 * Counts eggs that enter any holder's trigger in one shared total, and reveals the key card from
 * the frame update when that total equals six.
 */
#include "game/carry/EggHolder.h"

#include "engine/Engine.h"
#include "engine/media/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/carry/PickUpEgg.h"
#include "game/common/Tags.h"

std::int32_t EggHolder::eggCount = 0;

void EggHolder::onTriggerEnter(Collider& other) {
    if (other.object().tag() != Tags::Egg) return;
    object().child(0).get<Animator>().setTrigger("play");
    other.object().get<PickUpEgg>().DropCake();
    engine().log("teeest");
    ++eggCount;
}

void EggHolder::onFrame() {
    if (eggCount != kEggsToComplete) return;
    engine().log("compleet");
    object().get<BoxCollider>(0).setEnabled(false);
    scene().require("KeyCard").child(1).setActive(true);
    // Takes the count from 6 to 7, so the equality test above stops matching in every holder.
    ++eggCount;
}
