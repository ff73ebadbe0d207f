/*
 * Registers the floating movement state by name with its tunable fields and their units, and adds
 * a rule that reports a setup in which its physics step would fail.
 */
#include "game/character/CharacterComponents.h"

#include "engine/motion/MotionComponents.h"
#include "engine/motion/MovementController.h"
#include "game/character/ZeroGravity.h"

void registerCharacterComponents(ComponentRegistry& registry) {
    registerMovementState<ZeroGravity>(registry, "ZeroGravity").describe("a floating movement state without gravity")
        .field("baseSpeed", &ZeroGravity::baseSpeed).about("its speed at full movement input, and of a climb or descent", units::speed)
        .field("acceleration", &ZeroGravity::acceleration).about("how fast it reaches that speed, climbs and sinks", units::acceleration)
        .field("deceleration", &ZeroGravity::deceleration).about("how fast it slows without movement input", units::acceleration)
        .field("invertRoll", &ZeroGravity::invertRoll).about("roll the other way")
        .field("invertPitch", &ZeroGravity::invertPitch).about("pitch the other way")
        .rule(Rule::Severity::Error, [](const ZeroGravity& state) -> std::vector<RuleFinding> {
            const MovementController* controller = state.object().find<MovementController>();
            // An object without a controller gives no finding here, since there is no reference to
            // judge. Only a controller whose reference is unset is reported, because UpdateState
            // takes its pitch axis and its forward target from that reference.
            if (!controller || controller->reference) return {};
            return {{"its MovementController has no 'reference': floating steers and turns by it, and fails every physics step "
                     "without one; set it to the camera"}};
        });
}
