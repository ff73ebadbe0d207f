#include "engine/effects/AutoRotate.h"

#include "engine/Engine.h"

void AutoRotate::onFrame() {
    float degrees = degreesPerSecond * engine().time().delta();
    if (degrees == 0 || length(axis) == 0) return;
    object().setLocalRotation(object().localRotation() * Quat::angleAxis(degrees, axis));
}
