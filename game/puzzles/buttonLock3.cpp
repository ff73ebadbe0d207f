/*
 * Configures DigitWheel through its constructor alone; the reach matches wheel 1's.
 */
#include "game/puzzles/buttonLock3.h"

#include "game/common/Tags.h"
#include "game/puzzles/CodeLockKeys.h"

buttonLock3::buttonLock3() : DigitWheel({Tags::ButtonLock3, CodeLockKeys::Wheel3, 50.0f}) {}
