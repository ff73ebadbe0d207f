/*
 * Passes the sensor's event on to the level controller, which ends the level.
 */
#include "game/flow/sansor.h"

void sansor::gameover() { characterControls->gameOver(); }
