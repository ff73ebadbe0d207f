#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/characterControls.h"

/// A sensor that ends the level through the level controller; the level content binds
/// `gameover` to an event of the sensor's object.
class sansor : public Component {
public:
    Ref<::characterControls> characterControls;

    void gameover();
};
