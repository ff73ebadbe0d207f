#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// While switched on, turns its object every frame by `degreesPerSecond` of scaled time about
/// `axis`, given in the object's own frame (so it stands still while the time scale is 0).
class AutoRotate : public Component {
public:
    /// In the object's own frame; any length but zero (zero: no turning).
    Vec3 axis = Vec3::up();
    /// Turning rate; negative turns the other way.
    float degreesPerSecond = 90;

    /// Turns the object by this frame's share of scaled time.
    void onFrame() override;
};
