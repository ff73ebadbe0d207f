/*
 * Switches two camera objects to opposite states as the player enters and leaves a trigger;
 * colliders whose object lacks the Player tag change nothing.
 */
#include "game/puzzles/codepuzzlecam.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"

void codepuzzlecam::onTriggerEnter(Collider& other) {
    if (other.object().tag() != Tags::Player) return;
    cam.require("cam").setActive(true);
    camMain.require("camMain").setActive(false);
}

void codepuzzlecam::onTriggerExit(Collider& other) {
    if (other.object().tag() != Tags::Player) return;
    cam.require("cam").setActive(false);
    camMain.require("camMain").setActive(true);
}
