#include "engine/effects/EffectsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/effects/AutoRotate.h"

void registerEffectsComponents(ComponentRegistry& registry) {
    registry.add<AutoRotate>("AutoRotate").describe("while switched on, turns its object about an axis every frame").field("axis", &AutoRotate::axis).field("degreesPerSecond", &AutoRotate::degreesPerSecond);
}
