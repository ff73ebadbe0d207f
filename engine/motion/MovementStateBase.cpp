/*
 * Looks up the sibling components once, at creation, for the accessors to use later. The hooks do
 * nothing, so a state overrides just those it needs.
 */
#include "engine/motion/MovementStateBase.h"

#include "engine/core/SceneObject.h"
#include "engine/motion/CharacterInput.h"
#include "engine/motion/CharacterMotor.h"
#include "engine/motion/MovementController.h"

void MovementStateBase::onCreate() {
    body_ = object().find<CharacterMotor>();
    controller_ = object().find<MovementController>();
    input_ = object().find<CharacterInput>();
}

void MovementStateBase::EnterState(float, MovementStateBase*) {}
void MovementStateBase::UpdateState(float) {}
void MovementStateBase::ExitState(float, MovementStateBase*) {}

const InputActions& MovementStateBase::input() const {
    // Static because a reference to it is returned and must outlive the call.
    static const InputActions kNone;
    const CharacterInput* source = input_.get();
    return source ? source->current() : kNone;
}
