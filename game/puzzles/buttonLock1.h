#pragma once

#include "game/puzzles/DigitWheel.h"

/// Wheel 1 of the code lock: tag "ButtonLock1", store key "buttonlock1", reach 50 units.
class buttonLock1 : public DigitWheel {
public:
    buttonLock1();
};
