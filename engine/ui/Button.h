#pragma once

#include "engine/core/BoundCall.h"
#include "engine/core/Component.h"

/// A UI control that calls a bound operation of a component when pressed.
class Button : public Component {
public:
    /// The operation the level content binds to this control.
    BoundCall onClick;

    /// Calls the bound operation, inside the engine's failure guard; a switched-off button or an
    /// inactive object does nothing.
    void press();
};
