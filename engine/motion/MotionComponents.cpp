#include "engine/motion/MotionComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/motion/CameraFollow.h"
#include "engine/motion/CharacterInput.h"
#include "engine/motion/CharacterMotor.h"
#include "engine/motion/MovementController.h"
#include "engine/motion/WalkingState.h"

void registerMotionComponents(ComponentRegistry& registry) {
    registry.add<CharacterMotor>("CharacterMotor").describe("moves a character's capsule through the world, with steps and slopes")
        .field("slopeLimit", &CharacterMotor::slopeLimit)
        .field("stepHeight", &CharacterMotor::stepHeight)
        .field("skinWidth", &CharacterMotor::skinWidth)
        .field("useRootMotion", &CharacterMotor::useRootMotion)
        .field("alwaysNotGrounded", &CharacterMotor::alwaysNotGrounded)
        .field("constrainRotation", &CharacterMotor::constrainRotation)
        .field("constrainedUp", &CharacterMotor::constrainedUp)
        .needsOwn({has::component("CapsuleCollider")}, "the capsule it moves as its body");
    registry.add<MovementController>("MovementController").describe("switches a character between its movement states")
        .field("reference", &MovementController::reference)
        .field("initialState", &MovementController::initialState)
        .needsOwn({has::component("CharacterMotor")}, "the body its states move");
    registry.add<CharacterInput>("CharacterInput").describe("the input of a character: the player's, or actions a script sets").field("player", &CharacterInput::player);
    registerMovementState<WalkingState>(registry, "WalkingState").describe("the player's walking movement state")
        .field("speed", &WalkingState::speed)
        .field("jumpSpeed", &WalkingState::jumpSpeed)
        .field("gravity", &WalkingState::gravity);
    registry.add<CameraFollow>("CameraFollow").describe("keeps its object at the same offset from a target").field("target", &CameraFollow::target);
}
