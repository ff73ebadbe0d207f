#pragma once

#include "game/puzzles/DigitWheel.h"

/// Wheel 2 of the code lock: tag "ButtonLock2", store key "buttonlock2", reach 100 units.
class buttonLock2 : public DigitWheel {
public:
    buttonLock2();
};
