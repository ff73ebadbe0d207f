#include "game/character/CharacterComponents.h"

#include "engine/motion/MotionComponents.h"
#include "game/character/ZeroGravity.h"

void registerCharacterComponents(ComponentRegistry& registry) {
    registerMovementState<ZeroGravity>(registry, "ZeroGravity").describe("a floating movement state without gravity")
        .field("baseSpeed", &ZeroGravity::baseSpeed)
        .field("acceleration", &ZeroGravity::acceleration)
        .field("deceleration", &ZeroGravity::deceleration)
        .field("invertRoll", &ZeroGravity::invertRoll)
        .field("invertPitch", &ZeroGravity::invertPitch);
}
