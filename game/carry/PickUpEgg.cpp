/*
 * Carries an egg to the hold point and releases it again. A shared flag and a shared pointer
 * change together: pick-up clears the flag and records the egg, and release or destruction of that
 * egg undoes both.
 */
#include "game/carry/PickUpEgg.h"

#include "engine/Engine.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/common/Tags.h"

bool PickUpEgg::check = true;
const PickUpEgg* PickUpEgg::heldEgg_ = nullptr;

PickUpEgg::~PickUpEgg() {
    // Destroying any other egg must leave the shared state alone, or a second egg could be picked
    // up while one is still carried.
    if (heldEgg_ != this) return;
    heldEgg_ = nullptr;
    check = true;
}

void PickUpEgg::PickUpCake() {
    if (object().tag() != Tags::Egg) return;
    if (!check) {
        engine().log("fullOfEggs");
        return;
    }
    object().get<BoxCollider>(1).setEnabled(false);
    auto& body = object().get<RigidBody>();
    body.setUseGravity(false);
    body.setFreezeRotation(true);
    body.setKinematic(true);  // carried, it goes where the hold point takes it (see PickUpController)
    SceneObject& holdPoint = *theDest;
    object().setPosition(holdPoint.position());
    object().setParent(&holdPoint);
    object().get<MeshRenderer>().setEnabled(false);
    object().setRotation(holdPoint.rotation());
    object().get<AudioSource>().play();
    check = false;
    // Lets the destructor tell the egg that cleared the flag from the rest.
    heldEgg_ = this;
}

void PickUpEgg::DropCake() {
    object().setParent(nullptr);
    auto& body = object().get<RigidBody>();
    body.setKinematic(false);
    body.setVelocity({});
    body.setUseGravity(true);
    object().get<BoxCollider>(0).setEnabled(true);
    object().setActive(false);
    check = true;
    heldEgg_ = nullptr;
}
