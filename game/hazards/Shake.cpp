#include "game/hazards/Shake.h"

#include "engine/Engine.h"

void Shake::onFrame() {
    if (!start) return;
    start = false;
    startRoutine(RunShake());
}

Routine Shake::RunShake() {
    const Vec3 startposition = object().position();
    float elapsedTime = 0;
    while (elapsedTime < duration) {
        // Time runs first, so the first pass already shakes at one frame's strength.
        elapsedTime += engine().time().delta();
        const float strength = curve.evaluate(elapsedTime / duration);
        object().setPosition(startposition + strength * engine().random().insideUnitSphere());
        co_await nextFrame();
    }
    object().setPosition(startposition);
}
