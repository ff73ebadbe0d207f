/*
 * Moves a wall between two heights, with delayed routines turning it round and sometimes keeping
 * it up.
 */
#include "game/hazards/WallMovable.h"

#include "engine/Engine.h"

namespace {
bool drawsHold(Engine& engine) { return engine.random().range(0, 2) == 1; }
}  // namespace

void WallMovable::onCreate() {
    travel = object().localScale().x;
    lowerLimit = object().position().y;
    // Placed at y 10 with an x scale of 4, a wall that starts down runs from 10 to 14; otherwise
    // it runs from 6 to 10.
    if (!isDown) lowerLimit -= travel;
}

void WallMovable::onFrame() {
    SceneObject& self = object();
    const Vec3 step = Vec3::up() * (engine().time().delta() * speed);
    if (isDown) {
        if (self.position().y < lowerLimit + travel) {
            self.setPosition(self.position() + step);
            return;
        }
    } else {
        if (!mayDescend) return;
        if (self.position().y > lowerLimit) {
            self.setPosition(self.position() - step);
            return;
        }
    }
    // The step that reached the limit was taken whole; the pause starts from here.
    if (turning) return;
    // The turning flag keeps later frames of the same pause from starting a second routine.
    startRoutine(TurnAround(kTurnPause));
}

Routine WallMovable::TurnAround(float time) {
    turning = true;
    co_await seconds(time);
    turning = false;
    const bool wasRising = isDown;
    isDown = !isDown;
    // Drawn on arrival at the top alone.
    if (wasRising && isRandom && drawsHold(engine())) startRoutine(HoldAtTop(kFirstHold));
}

Routine WallMovable::HoldAtTop(float time) {
    // Blocks sinking until a draw fails; two further holds make 4 s.
    mayDescend = false;
    co_await seconds(time);
    if (drawsHold(engine()))
        startRoutine(HoldAtTop(kFurtherHold));
    else
        mayDescend = true;
}
