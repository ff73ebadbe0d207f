/*
 * Hands routines and delayed calls to the scene's scheduler with this component as their owner, so
 * they can be cancelled together, and keeps the frame flag in step with switching on and off.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

Component::~Component() {
    if (routines_ > 0 && object_) object_->scene().scheduler().cancelOwnedBy(*this);
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Refreshed first, so that `enabledChanged` already finds the new state in place.
    refreshFrameHook();
    enabledChanged();
}

Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }

std::string Component::describe() const {
    // Either pointer may still be null here, unlike in `scene()`.
    return (object_ ? object_->path() : std::string("?")) + "/" + (typeName_ ? *typeName_ : std::string("Component"));
}

void Component::startRoutine(Routine routine) { scene().scheduler().start(std::move(routine), *this); }

void Component::callLater(double delaySeconds, std::function<void()> fn) {
    scene().scheduler().callLater(delaySeconds, std::move(fn), *this);
}

void Component::stopRoutines() { scene().scheduler().cancelOwnedBy(*this); }
