#pragma once

#include "engine/core/Component.h"

/// Level-content glue for controls that show or hide a panel: operations on its own object.
class ActiveSwitch : public Component {
public:
    void Show();
    void Hide();
    void Toggle();
};
