#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// While switched on, turns its object every frame by `degreesPerSecond` of scaled time about
/// `axis`, given in the object's own frame (so it stands still while the time scale is 0).
class AutoRotate : public Component {
public:
    Vec3 axis = Vec3::up();
    float degreesPerSecond = 90;

    void onFrame() override;
};
