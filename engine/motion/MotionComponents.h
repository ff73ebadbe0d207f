#pragma once

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/motion/MovementStateBase.h"

/// Registers the character controller's component types and their configured fields.
void registerMotionComponents(ComponentRegistry& registry);

/// What is wrong with where `state` sits: a state that can never become current.
std::vector<RuleFinding> movementStateProblems(const MovementStateBase& state);

/// Registers movement state type S under `name` with the base's field `triggerTag`; add the
/// state's own fields to the builder it returns.
template <class S>
TypeBuilder<S> registerMovementState(ComponentRegistry& registry, std::string name) {
    auto type = registry.add<S>(std::move(name));
    type.field("triggerTag", static_cast<std::string S::*>(&MovementStateBase::triggerTag))
        .about("entering a trigger volume with this tag makes the state current; empty: only as the starting state")
        .needsOwn({has::component("CharacterMotor"), has::component("MovementController")},
                  "the body the state moves and the controller that switches to it")
        .rule(Rule::Severity::Error, [](const S& state) { return movementStateProblems(state); });
    return type;
}
