/*
 * Advances the scaled and real clocks together once a frame; a scale set mid-frame leaves the
 * current delta alone and counts from the next beginFrame.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Events.h"
#include "engine/core/Text.h"

void Time::setScale(float scale) {
    scale_ = std::isfinite(scale) && scale > 0 ? scale : 0.0f;
    if (events_) events_->publish(EventKind::TimeScale, {}, {}, numberText(scale_));
}

void Time::beginFrame(float unscaledDelta) {
    ++frame_;
    unscaledDelta_ = unscaledDelta;
    delta_ = unscaledDelta * scale_;
    unscaledTime_ += unscaledDelta_;
    scaledTime_ += delta_;
}
