#pragma once

#include "engine/core/Component.h"

/// A wall that rises and sinks along world y between a lower limit and the limit `travel` above
/// it (its local x scale), pausing at each limit and sometimes holding at the top.
class WallMovable : public Component {
public:
    /// True while rising; at creation also says the wall starts at its lower limit.
    bool isDown = true;
    /// Whether the wall may hold at the upper limit for random extra time.
    bool isRandom = true;
    /// World units per second.
    float speed = 2;

    /// Seconds of game time: the pause at each end, a hold drawn at the top, and each further hold.
    static constexpr float kTurnPause = 0.25f, kFirstHold = 1.5f, kFurtherHold = 1.25f;

    void onCreate() override;
    void onFrame() override;

private:
    Routine TurnAround(float time);
    Routine HoldAtTop(float time);

    float travel = 0;
    float lowerLimit = 0;
    bool turning = false;
    bool mayDescend = true;
};
