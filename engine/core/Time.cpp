#include "engine/core/Time.h"

#include <algorithm>
#include "engine/core/Text.h"

#include "engine/core/Events.h"

void Time::setScale(float scale) {
    scale_ = std::max(0.0f, scale);
    if (events_) events_->publish(EventKind::TimeScale, {}, {}, numberText(scale_));
}

void Time::beginFrame(float unscaledDelta) {
    ++frame_;
    unscaledDelta_ = unscaledDelta;
    delta_ = unscaledDelta * scale_;
    unscaledTime_ += unscaledDelta_;
    scaledTime_ += delta_;
}
