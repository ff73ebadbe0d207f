/*
 * Registers AutoRotate under a text name and ties its two field names to member pointers, each
 * with a description, the rate also with a unit.
 */
#include "engine/effects/EffectsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/effects/AutoRotate.h"

void registerEffectsComponents(ComponentRegistry& registry) {
    registry.add<AutoRotate>("AutoRotate").describe("while switched on, turns its object about an axis every frame")
        .field("axis", &AutoRotate::axis).about("the axis it turns about, in its object's space")
        .field("degreesPerSecond", &AutoRotate::degreesPerSecond).about("how fast it turns", units::turnSpeed);
}
