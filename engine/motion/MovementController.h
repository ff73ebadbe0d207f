#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/InputActions.h"

class MotionSystem;
class MovementStateBase;

/// A character's state controller: the ordered MovementStateBase components on its object, one
/// of them current. At its start it enters `initialState` (the first state when empty); in each
/// physics step it runs a requested change and then the current state's update (see
/// MovementStateBase). States with a `triggerTag` are entered and left by trigger volumes.
class MovementController : public Component {
public:
    /// The external reference (usually the camera): movement input is read along its right and
    /// forward directions.
    Ref<SceneObject> reference;
    /// Type name of the state entered at the start; empty: the first state on the object.
    std::string initialState;

    ~MovementController() override;
    /// Joins the motion system.
    void onCreate() override;
    /// Enters the initial state.
    void onStart() override;
    /// A trigger volume tagged for a state makes that state current from the next step.
    void onTriggerEnter(Collider& other) override;
    /// Leaving the last volume of a state's tag returns to the state before it.
    void onTriggerExit(Collider& other) override;

    /// The current state; nullptr before the start or without states.
    MovementStateBase* current() const { return current_.get(); }
    /// Makes the state of type name `stateType` current at the next step (after its enter
    /// check); an unknown name is reported and changes nothing.
    void switchTo(std::string_view stateType);
    /// The state of type name `stateType` on the object, or nullptr.
    MovementStateBase* state(std::string_view stateType) const;

    /// Whether the external reference is set and alive.
    bool hasReference() const { return static_cast<bool>(reference); }
    /// The external reference; a failed step when it is empty.
    SceneObject& referenceObject() const { return reference.require("reference"); }
    /// The input movement reference: the movement axes as a world vector of length at most 1,
    /// x along the reference's right direction plus y along its forward direction (the world's
    /// x and z without a reference), scaled down to length 1 when longer.
    Vec3 movementReference(const InputActions& input) const;
    /// The same on the ground: the reference's right and forward laid flat across `up` first.
    Vec3 groundMovement(const InputActions& input, Vec3 up) const;

    /// One physics step: a requested change, then the current state's update. Called by the
    /// motion system.
    void step(float dt);

private:
    struct Zone {
        Ref<MovementStateBase> state;
        int inside = 0;
    };

    void change(MovementStateBase& next, float dt);
    MovementStateBase* target() const;

    MotionSystem* system_ = nullptr;
    Ref<MovementStateBase> current_;
    Ref<MovementStateBase> requested_;
    Ref<MovementStateBase> returnTo_;  ///< current before the first trigger volume was entered
    std::vector<Zone> zones_;
    bool started_ = false;
};
