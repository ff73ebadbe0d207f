#pragma once

#include <cstdint>

class EventBus;

/// Frame time and the global time scale. Process-wide: survives scene loads.
class Time {
public:
    /// Seconds of scaled time since the previous frame (frame delta x time scale).
    float delta() const { return delta_; }
    /// Seconds of real time since the previous frame.
    float unscaledDelta() const { return unscaledDelta_; }
    /// Seconds of scaled time since the engine started; waits and delayed calls run on this clock.
    double scaledTime() const { return scaledTime_; }
    double unscaledTime() const { return unscaledTime_; }
    /// Frames begun since the engine started; the first frame is 1.
    std::int64_t frame() const { return frame_; }

    float scale() const { return scale_; }
    /// Sets the global time scale (negative and non-finite values count as 0); reported as a
    /// TimeScale event.
    void setScale(float scale);

    /// Called by the engine at the start of each frame.
    void beginFrame(float unscaledDelta);
    void attach(EventBus* events) { events_ = events; }

private:
    float scale_ = 1;
    float delta_ = 0;
    float unscaledDelta_ = 0;
    double scaledTime_ = 0;
    double unscaledTime_ = 0;
    std::int64_t frame_ = 0;
    EventBus* events_ = nullptr;
};
