/*
 * Registers with the motion system on creation, leaves it on destruction, and places the object
 * afresh from the target in each follow().
 */
#include "engine/motion/CameraFollow.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/motion/MotionSystem.h"

CameraFollow::~CameraFollow() {
    if (system_) system_->removeCamera(*this);
}

void CameraFollow::onCreate() {
    if (system_) return;
    system_ = &scene().systems().require<MotionSystem>();
    system_->addCamera(*this);
    if (const SceneObject* t = target.get()) {
        offset_ = object().position() - t->position();
        hasOffset_ = true;
    }
}

void CameraFollow::follow() {
    const SceneObject* t = target.get();
    if (!t) return;
    // A target missing at creation gives its offset here, on the first follow() that finds it.
    if (!hasOffset_) {
        offset_ = object().position() - t->position();
        hasOffset_ = true;
    }
    Vec3 at = distance > 0 ? t->position() + Vec3{0, height, 0} - object().forward() * distance : t->position() + offset_;
    at.y = std::min(at.y, highest);
    object().setPosition(at);
}
