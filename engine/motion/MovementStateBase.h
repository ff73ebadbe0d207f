#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/InputActions.h"

class CharacterMotor;
class CharacterInput;
class MovementController;

/// Base of a character's movement states: components on the character's object, beside its
/// CharacterMotor, MovementController and (optionally) CharacterInput. The controller makes one
/// state current at a time. In every physics step, before the physics step: a requested change
/// runs first (`ExitState` of the old state, then `EnterState` of the new one), then the current
/// state's `UpdateState`. A state reads and writes the body and reads the input; what a hook
/// throws ends that hook, like any other.
class MovementStateBase : public Component {
public:
    /// When not empty: entering a trigger volume with this tag makes this state current, and
    /// leaving the last such volume makes the state that was current before it current again.
    std::string triggerTag;

    /// Binds the state to the character body, the state controller and the input source of its
    /// object. A state that overrides it must call it.
    void onCreate() override;

    /// Whether the state may become current now; the base always allows it.
    virtual bool CanEnterState() const { return true; }
    /// The state becomes current: in the step of the change (`dt` that step's length), or at
    /// the controller's start for its initial state (`previousState` nullptr then).
    virtual void EnterState(float dt, MovementStateBase* previousState);
    /// Once per physics step while current, `dt` seconds of scaled time.
    virtual void UpdateState(float dt);
    /// The state stops being current, just before `nextState` is entered; the base does nothing.
    virtual void ExitState(float dt, MovementStateBase* nextState);

    /// The character body; a failed step without one.
    CharacterMotor& body() const { return body_.require("body (a CharacterMotor on the object)"); }
    /// The state controller; a failed step without one.
    MovementController& controller() const { return controller_.require("controller (a MovementController on the object)"); }
    /// The input actions of the current step; all zero or false without an input source.
    const InputActions& input() const;
    /// Whether the character has an input source.
    bool hasInput() const { return static_cast<bool>(input_); }

private:
    Ref<CharacterMotor> body_;
    Ref<MovementController> controller_;
    Ref<CharacterInput> input_;
};
