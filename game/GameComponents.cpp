#include "game/GameComponents.h"

#include "engine/content/ComponentRegistry.h"

void registerGameComponents(ComponentRegistry&) {}
