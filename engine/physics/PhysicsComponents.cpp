#include "engine/physics/PhysicsComponents.h"

#include "engine/content/ComponentRegistry.h"

void registerPhysicsComponents(ComponentRegistry&) {}
