/*
 * Describes the motion components to the registry: field names, help texts, units, allowed ranges,
 * required neighbours and rules that look for set-ups that would not work as meant.
 * registerMotionComponents ties it together by handing the check functions over as rules. A check
 * reads a component and what surrounds it, changes nothing, and returns findings, with an empty
 * list meaning no complaint. The controller and state checks both ask startingState which state
 * comes first, so their answers agree.
 */
#include "engine/motion/MotionComponents.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/motion/CameraFollow.h"
#include "engine/motion/CharacterInput.h"
#include "engine/motion/CharacterMotor.h"
#include "engine/motion/MovementController.h"
#include "engine/motion/WalkingState.h"
#include "engine/physics/PhysicsNeeds.h"

namespace {
// A character stays inside a level a few hundred units across: at most this fast on the ground or
// off it, and pulled down hard enough that a jump's top stays within reach (30² / (2 · 2) = 225).
constexpr FieldRange kWalkingSpeeds{0, 30, true};
constexpr FieldRange kWalkingGravity{2, 100, true};
// Higher than this, a jump clears every wall of a level: a slip of speed or gravity.
constexpr float kHighestPlausibleJump = 10;

// The field ranges bound speed and gravity one at a time; this checks the two together, by the
// height v² / (2g) at which gravity has used up the jump speed. A jumpSpeed of 15 with gravity 10
// gives 225 / 20 = 11.25, over the limit of 10, and is reported rounded to one decimal as 11.3.
// With gravity 20 it is 5.625 and passes.
std::vector<RuleFinding> walkingProblems(const WalkingState& walking) {
    const float top = walking.jumpSpeed * walking.jumpSpeed / (2 * walking.gravity);
    if (top <= kHighestPlausibleJump) return {};
    return {{"makes a jump rise " + numberText(std::round(top * 10) / 10) + " units, over every wall of a level (the defaults rise 1): lower it, or raise gravity",
             "jumpSpeed"}};
}

// The state a controller starts in: its initialState, else its object's first state.
const MovementStateBase* startingState(const MovementController& controller) {
    // A name that matches nothing gives nullptr rather than falling back to the first state, which
    // is how controllerProblems notices a misspelt initialState. When two states share a type
    // name, the earlier one in the list is taken.
    const auto states = controller.object().all<MovementStateBase>();
    for (const MovementStateBase* s : states)
        if (s->typeName() == controller.initialState) return s;
    return controller.initialState.empty() && !states.empty() ? states.front() : nullptr;
}

std::string stateNames(const SceneObject& object) {
    std::string names;
    for (const MovementStateBase* s : object.all<MovementStateBase>()) names += (names.empty() ? "" : ", ") + s->typeName();
    return names.empty() ? "none" : names;
}

std::vector<RuleFinding> controllerProblems(const MovementController& controller) {
    std::vector<RuleFinding> found;
    // Tested first, so an object without states gets this one finding and not a second about its
    // initialState, which could not match either.
    if (controller.object().all<MovementStateBase>().empty())
        found.push_back({"has no movement state on its object: the character never moves; add a WalkingState beside it"});
    else if (!controller.initialState.empty() && !startingState(controller))
        found.push_back({"names no state of its object ('" + controller.initialState + "'; its states: " +
                             stateNames(controller.object()) + "): the character starts in none",
                         "initialState"});
    return found;
}

std::vector<RuleFinding> motorProblems(const CharacterMotor& motor) {
    const SceneObject& own = motor.object();
    // The first test asks for a body at all, the second for a kinematic one. No body, or a
    // kinematic one, passes; what is left is a body that physics moves as well.
    if (has::body().met(motor, own) && !has::body(true).met(motor, own))
        return {{"shares its object with a RigidBody that is not kinematic: the physics and the motor both move the "
                 "character; remove the body (the motor moves the capsule) or give it isKinematic: true"}};
    return {};
}
}  // namespace

// A state can become current in two ways, by its trigger tag or as the controller's starting
// state, and the check follows whichever applies.
std::vector<RuleFinding> movementStateProblems(const MovementStateBase& state) {
    const SceneObject& own = state.object();
    if (!state.triggerTag.empty()) {
        const Requirement trigger = has::trigger();
        // The whole scene is searched because the volume is normally another object. Tag and
        // trigger must be met by the same object: one that has the tag but no trigger does not
        // count, and the first that has both settles it.
        for (const SceneObject* o : own.scene().objectsInOrder())
            if (o->tag() == state.triggerTag && trigger.met(state, *o)) return {};
        return {{"no trigger volume is tagged '" + state.triggerTag + "': the state never becomes current; tag a " +
                     "BoxCollider with isTrigger: true '" + state.triggerTag + "'",
                 "triggerTag"}};
    }
    // An untagged state is fine only as the starting one. Pointers are compared, not type names,
    // so a second untagged state of the same type is reported too. Without a controller, or when
    // its initialState matches nothing, this stays silent; controllerProblems reports the bad
    // name.
    const MovementController* controller = own.find<MovementController>();
    if (controller && startingState(*controller) && startingState(*controller) != &state)
        return {{"is empty, and the controller starts in " + startingState(*controller)->typeName() +
                     ": the state never becomes current; give it the tag of a trigger volume",
                 "triggerTag"}};
    return {};
}

void registerMotionComponents(ComponentRegistry& registry) {
    registry.add<CharacterMotor>("CharacterMotor").describe("moves a character's capsule through the world, with steps and slopes")
        .field("slopeLimit", &CharacterMotor::slopeLimit).about("the steepest slope it stands on", units::degrees)
        .field("stepHeight", &CharacterMotor::stepHeight).about("the highest step it climbs", units::length)
        .field("skinWidth", &CharacterMotor::skinWidth).about("the gap it keeps from what it touches", units::length)
        .field("useRootMotion", &CharacterMotor::useRootMotion).about("whether animation moves it (set by its movement states)")
        .field("alwaysNotGrounded", &CharacterMotor::alwaysNotGrounded).about("never counts as standing on ground (set by the zero-gravity state)")
        .field("constrainRotation", &CharacterMotor::constrainRotation).about("whether it stays upright along constrainedUp")
        .field("constrainedUp", &CharacterMotor::constrainedUp).about("the up it stays along while constrainRotation is on")
        .needsOwn({has::component("CapsuleCollider")}, "the capsule it moves as its body")
        .rule(Rule::Severity::Error, motorProblems);
    registry.add<MovementController>("MovementController").describe("switches a character between its movement states")
        .field("reference", &MovementController::reference).about("the object (usually the camera) whose right and forward the movement input follows")
        .field("initialState", &MovementController::initialState).about("the type name of the state it starts in; empty: the first state")
        .needsOwn({has::component("CharacterMotor")}, "the body its states move")
        .rule(Rule::Severity::Error, controllerProblems)
        .rule(Rule::Severity::Warning, [](const MovementController& controller) -> std::vector<RuleFinding> {
            // Only a warning, since the character still moves without a reference, just along
            // other axes.
            if (controller.reference) return {};
            return {{"is empty: movement follows the world's axes, not the camera's; set it to the camera", "reference"}};
        });
    registry.add<CharacterInput>("CharacterInput").describe("the input of a character: the player's, or actions a script sets").field("player", &CharacterInput::player).about("whether the player's controls drive it");
    // Both speeds share one range, and the 225 unit bound worked out beside kWalkingGravity rests
    // on its upper end of 30: raising that or lowering the least gravity changes the bound.
    registerMovementState<WalkingState>(registry, "WalkingState").describe("the player's walking movement state")
        .field("speed", &WalkingState::speed, kWalkingSpeeds).about("its walking speed", units::speed)
        .field("jumpSpeed", &WalkingState::jumpSpeed, kWalkingSpeeds).about("the upward speed of a jump", units::speed)
        .field("gravity", &WalkingState::gravity, kWalkingGravity).about("how fast it gains falling speed in the air", units::acceleration)
        .rule(Rule::Severity::Warning, walkingProblems);
    // CameraFollow::follow() uses height only together with a distance above 0; otherwise the
    // offset alone places the object. The highest limit applies in both cases.
    registry.add<CameraFollow>("CameraFollow").describe("keeps its object at the same offset from a target, or a distance back along its view so the target stays in the middle")
        .field("target", &CameraFollow::target).about("the object it keeps its offset from")
        .field("distance", &CameraFollow::distance).about("metres back along its view from the point looked at (0: the offset it had at load)")
        .field("height", &CameraFollow::height).about("metres above the target's position of the point looked at")
        .field("highest", &CameraFollow::highest).about("the highest it goes, under a ceiling", units::length);
}
