#pragma once

#include "engine/core/Component.h"

/// Marks a drone; it has no behaviour of its own (panes react to the "Drone" tag).
class Drone : public Component {};
