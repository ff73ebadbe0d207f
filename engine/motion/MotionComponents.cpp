#include "engine/motion/MotionComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/motion/CameraFollow.h"
#include "engine/motion/CharacterInput.h"
#include "engine/motion/CharacterMotor.h"
#include "engine/motion/MovementController.h"
#include "engine/motion/WalkingState.h"

void registerMotionComponents(ComponentRegistry& registry) {
    registry.add<CharacterMotor>("CharacterMotor")
        .field("slopeLimit", &CharacterMotor::slopeLimit)
        .field("stepHeight", &CharacterMotor::stepHeight)
        .field("skinWidth", &CharacterMotor::skinWidth)
        .field("useRootMotion", &CharacterMotor::useRootMotion)
        .field("alwaysNotGrounded", &CharacterMotor::alwaysNotGrounded)
        .field("constrainRotation", &CharacterMotor::constrainRotation)
        .field("constrainedUp", &CharacterMotor::constrainedUp)
        .needsOwn({has::component("CapsuleCollider")}, "the capsule it moves as its body");
    registry.add<MovementController>("MovementController")
        .field("reference", &MovementController::reference)
        .field("initialState", &MovementController::initialState)
        .needsOwn({has::component("CharacterMotor")}, "the body its states move");
    registry.add<CharacterInput>("CharacterInput").field("player", &CharacterInput::player);
    registerMovementState<WalkingState>(registry, "WalkingState")
        .field("speed", &WalkingState::speed)
        .field("jumpSpeed", &WalkingState::jumpSpeed)
        .field("gravity", &WalkingState::gravity);
    registry.add<CameraFollow>("CameraFollow").field("target", &CameraFollow::target);
}
