/*
 * Steps controllers before motors, so a velocity a state sets moves its body in the same step;
 * cameras follow separately, once a frame.
 */
#include "engine/motion/MotionSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/motion/CameraFollow.h"
#include "engine/motion/CharacterMotor.h"
#include "engine/motion/MovementController.h"

void MotionSystem::fixedStep(Scene&, float dt) {
    // By index: a state may add components, which join these lists as we go.
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
        // Refers to the component, not the list slot, so it stays valid when the step grows
        // `controllers_`.
        MovementController& c = *controllers_[i];
        if (c.enabled() && c.object().activeInHierarchy()) c.step(dt);
    }
    for (std::size_t i = 0; i < motors_.size(); ++i) motors_[i]->move(dt);
}

void MotionSystem::frame(Scene&) {
    for (CameraFollow* camera : cameras_)
        if (camera->enabled() && camera->object().activeInHierarchy()) camera->follow();
}

void MotionSystem::sceneReplaced() {
    controllers_.clear();
    motors_.clear();
    cameras_.clear();
}
