/*
 * Differs from wheels 1 and 3 in its reach, 100 against 50.
 */
#include "game/puzzles/buttonLock2.h"

#include "game/common/Tags.h"
#include "game/puzzles/CodeLockKeys.h"

buttonLock2::buttonLock2() : DigitWheel({Tags::ButtonLock2, CodeLockKeys::Wheel2, 100.0f}) {}
