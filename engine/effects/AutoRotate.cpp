/*
 * Adds a small turn to the object's local rotation each frame, skipping zero angles and
 * zero-length axes.
 */
#include "engine/effects/AutoRotate.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

void AutoRotate::onFrame() {
    float degrees = degreesPerSecond * scene().time().delta();
    if (degrees == 0 || length(axis) == 0) return;
    object().setLocalRotation(object().localRotation() * Quat::angleAxis(degrees, axis));
}
