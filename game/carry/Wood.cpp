/*
 * Breaks the barrier when an object tagged as the hammer enters: its first box collider goes off,
 * its first two children start to fall, and the hammer is released from the hold point.
 */
#include "game/carry/Wood.h"

#include "engine/Engine.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/carry/PickUpController.h"
#include "game/common/Tags.h"

void Wood::onTriggerEnter(Collider& other) {
    if (other.object().tag() != Tags::Hammer) return;
    object().get<BoxCollider>(0).setEnabled(false);
    object().child(0).get<RigidBody>().setUseGravity(true);
    object().child(1).get<RigidBody>().setUseGravity(true);
    other.object().get<PickUpController>().DropCake();
    object().get<AudioSource>().play();
}
