#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace {
Routine delayedCall(double delaySeconds, std::function<void()> fn) {
    co_await seconds(delaySeconds);
    fn();
}
}  // namespace

Component::~Component() {
    if (routines_ > 0 && object_) object_->scene().scheduler().cancelOwnedBy(*this);
}

Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }

std::string Component::describe() const {
    return (object_ ? object_->path() : std::string("?")) + "/" + (typeName_ ? *typeName_ : std::string("Component"));
}

void Component::startRoutine(Routine routine) { scene().scheduler().start(std::move(routine), *this); }

void Component::callLater(double delaySeconds, std::function<void()> fn) {
    startRoutine(delayedCall(delaySeconds, std::move(fn)));
}

void Component::stopRoutines() { scene().scheduler().cancelOwnedBy(*this); }
