/*
 * Fills one component registry with the engine's types by handing it to six subsystems in turn; a
 * further subsystem becomes available to level content through its own call here.
 */
#include "engine/EngineComponents.h"

#include "engine/effects/EffectsComponents.h"
#include "engine/media/MediaComponents.h"
#include "engine/motion/MotionComponents.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/UiComponents.h"

void registerEngineComponents(ComponentRegistry& registry) {
    registerMediaComponents(registry);
    registerUiComponents(registry);
    registerPhysicsComponents(registry);
    registerNavigationComponents(registry);
    registerMotionComponents(registry);
    registerEffectsComponents(registry);
}
