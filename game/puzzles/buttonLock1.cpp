/*
 * Hands DigitWheel this wheel's settings and adds no behaviour of its own.
 */
#include "game/puzzles/buttonLock1.h"

#include "game/common/Tags.h"
#include "game/puzzles/CodeLockKeys.h"

buttonLock1::buttonLock1() : DigitWheel({Tags::ButtonLock1, CodeLockKeys::Wheel1, 50.0f}) {}
