#pragma once

#include <functional>
#include <vector>

#include "support/EngineFixture.h"

/// A run of frames in which one coordinate moved the same way: +1 up, -1 down, 0 standing still.
struct Leg {
    int direction = 0;
    int frames = 0;
    /// The coordinate after the last frame of the run.
    float end = 0;
    /// The coordinate before the last frame of the run (the last one short of a limit).
    float beforeEnd = 0;
};

/// Runs `count` frames of `fixture`-style stepping and splits the samples of `coordinate` into legs.
inline std::vector<Leg> traceLegs(const std::function<void()>& frame, const std::function<float()>& coordinate, int count) {
    std::vector<Leg> legs;
    float previous = coordinate();
    for (int i = 0; i < count; ++i) {
        frame();
        const float now = coordinate();
        const int direction = now > previous ? 1 : (now < previous ? -1 : 0);
        if (legs.empty() || legs.back().direction != direction) legs.push_back({direction, 0, previous, previous});
        Leg& leg = legs.back();
        ++leg.frames;
        leg.beforeEnd = previous;
        leg.end = now;
        previous = now;
    }
    return legs;
}
