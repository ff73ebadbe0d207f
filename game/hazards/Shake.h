#pragma once

#include "engine/core/Component.h"
#include "engine/core/Curve.h"

/// Jitters its object about where it stood for `duration` seconds of game time, by a strength
/// (metres) that `curve` gives over the shake's normalised time, then puts it back exactly.
class Shake : public Component {
public:
    /// True begins a shake at the next frame and is cleared then.
    bool start = false;
    /// Strength in metres over normalised time 0..1 (evaluated up to one frame past 1).
    Curve curve;
    /// Seconds of scaled time a shake lasts.
    float duration = 1;

    void onFrame() override;

private:
    /// One shake; several may run at once, each with its own rest position.
    Routine RunShake();
};
