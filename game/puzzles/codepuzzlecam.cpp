#include "game/puzzles/codepuzzlecam.h"

#include "engine/physics/Collider.h"
#include "game/common/Tags.h"
#include "game/puzzles/ConfiguredField.h"

void codepuzzlecam::onTriggerEnter(Collider& other) {
    if (other.object().tag() != Tags::Player) return;
    configured(*this, cam, "cam").setActive(true);
    configured(*this, camMain, "camMain").setActive(false);
}

void codepuzzlecam::onTriggerExit(Collider& other) {
    if (other.object().tag() != Tags::Player) return;
    configured(*this, cam, "cam").setActive(false);
    configured(*this, camMain, "camMain").setActive(true);
}
