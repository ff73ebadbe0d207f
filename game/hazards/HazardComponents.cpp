#include "game/hazards/HazardComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/hazards/MovableObs.h"
#include "game/hazards/WallMovable.h"

void registerHazardComponents(ComponentRegistry& registry) {
    registry.add<WallMovable>("WallMovable")
        .field("isDown", &WallMovable::isDown)
        .field("isRandom", &WallMovable::isRandom)
        .field("speed", &WallMovable::speed);
    registry.add<MovableObs>("MovableObs")
        .field("distance", &MovableObs::distance)
        .field("horizontal", &MovableObs::horizontal)
        .field("speed", &MovableObs::speed)
        .field("offset", &MovableObs::offset);
}
