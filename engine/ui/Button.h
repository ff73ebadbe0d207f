#pragma once

#include <string>

#include "engine/core/BoundCall.h"
#include "engine/ui/UiElement.h"

/// A UI control that calls a bound operation of a component when pressed.
class Button : public UiElement {
public:
    /// The operation the level content binds to this control.
    BoundCall onClick;
    /// The text on the control; empty: the object's name, less a trailing "Button".
    std::string label;
    /// Drawn as nothing of its own: a tap area over what lies under it (a box closed by a tap).
    bool plain = false;

    /// The text the control shows.
    std::string caption() const;

    /// Calls the bound operation, inside the engine's failure guard; a switched-off button or an
    /// inactive object does nothing.
    void press();
};
