#include "game/carry/PickUpController.h"

#include "engine/Engine.h"
#include "engine/effects/AutoRotate.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/common/Tags.h"

bool PickUpController::check = true;

void PickUpController::attachToHoldPoint() {
    auto& body = object().get<RigidBody>();
    body.setUseGravity(false);
    body.setFreezeRotation(true);
    // Carried, the body goes where the hold point takes it: a dynamic one would be pushed out of
    // walls and other held props, keep that speed with no gravity to stop it, and fly off.
    body.setKinematic(true);
    SceneObject& holdPoint = *theDest;
    object().setPosition(holdPoint.position());
    object().setParent(&holdPoint);
    object().setRotation(holdPoint.rotation());
    object().get<AudioSource>().play();
}

void PickUpController::PickUpCake() {
    if (object().tag() == Tags::Remote) {
        if (!check) return;
        object().get<BoxCollider>(0).setEnabled(false);
        attachToHoldPoint();
        scene().require("Drone100 (1)").get<Animator>().setEnabled(true);
        scene().require("Drone100 (1)").get<AudioSource>().setEnabled(true);
        scene().require("Sphere_1").get<AutoRotate>().setEnabled(true);
        scene().require("Sphere_2").get<AutoRotate>().setEnabled(true);
        return;
    }
    if (!check) return;
    // The first box collider stays on while carried, so a tap on the held prop still reaches it.
    object().get<BoxCollider>(1).setEnabled(false);
    attachToHoldPoint();
    object().get<MeshRenderer>().setEnabled(false);
}

void PickUpController::DropCake() {
    object().setParent(nullptr);
    auto& body = object().get<RigidBody>();
    body.setKinematic(false);
    body.setVelocity({});
    body.setUseGravity(true);
    object().get<BoxCollider>(0).setEnabled(true);
    check = true;
}
