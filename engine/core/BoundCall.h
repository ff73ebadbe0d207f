#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// A public operation of a component that a control can call, with an optional object argument.
using Operation = std::function<void(Component&, SceneObject* argument)>;

/// A control's binding, resolved at load: calls `operation` on `target` with `argument`.
struct BoundCall {
    Ref<Component> target;
    Operation operation;
    Ref<SceneObject> argument;
    std::string description;  ///< "Player/characterControls.Pause", for messages
    explicit operator bool() const { return static_cast<bool>(operation); }
};
