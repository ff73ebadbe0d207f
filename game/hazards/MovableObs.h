#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// An obstacle that slides back and forth along world x or z between its placed position and the
/// point `distance` further on, turning at each end without a pause.
class MovableObs : public Component {
public:
    /// Length of the track in world units.
    float distance = 5;
    /// True: travel along world x; false: along world z.
    bool horizontal = true;
    /// World units per second.
    float speed = 3;
    /// Moves the object this far along the axis from its placed position at creation.
    float offset = 0;

    void onCreate() override;
    void onFrame() override;

private:
    Vec3 axis() const;
    float along(Vec3 point) const;

    bool movingForward = true;
    Vec3 startPosition;
};
