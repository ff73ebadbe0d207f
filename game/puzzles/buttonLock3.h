#pragma once

#include "game/puzzles/DigitWheel.h"

/// Wheel 3 of the code lock: tag "ButtonLock3", store key "buttonlock3", reach 50 units.
class buttonLock3 : public DigitWheel {
public:
    buttonLock3();
};
