/*
 * Moves an object between its creation pose and an offset one as an Animator parameter directs.
 * Each pose is rebuilt from the stored rest pose and progress, so onCreate has to come first and
 * rounding errors do not pile up.
 */
#include "engine/media/AnimatedMotion.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/Animator.h"

void AnimatedMotion::onCreate() {
    restPosition_ = object().localPosition();
    restRotation_ = object().localRotation();
}

void AnimatedMotion::onFrame() {
    const Animator& animator = object().get<Animator>();
    float target = animator.getBool(parameter) || animator.triggerCount(parameter) > 0 ? 1.0f : 0.0f;
    if (progress_ == target) return;
    // With seconds at 2, a 0.5 s delta moves progress by 0.25; zero or negative seconds jump in
    // one frame.
    float rate = seconds > 0 ? scene().time().delta() / seconds : 1.0f;
    progress_ = target > progress_ ? std::min(target, progress_ + rate) : std::max(target, progress_ - rate);
    object().setLocalPosition(restPosition_ + offset * progress_);
    object().setLocalRotation(restRotation_ * Quat::euler(turn * progress_));
}
