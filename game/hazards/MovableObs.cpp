/*
 * Slides an object back and forth by comparing its coordinate on one world axis with the two ends
 * of its track.
 */
#include "game/hazards/MovableObs.h"

#include "engine/Engine.h"

Vec3 MovableObs::axis() const { return horizontal ? Vec3::right() : Vec3::forward(); }

float MovableObs::along(Vec3 point) const { return horizontal ? point.x : point.z; }

void MovableObs::onCreate() {
    // Stored before the offset is applied, so the track begins at the placed position.
    startPosition = object().position();
    object().setPosition(object().position() + axis() * offset);
}

void MovableObs::onFrame() {
    SceneObject& self = object();
    const float c = along(self.position());
    const float s = along(startPosition);
    const Vec3 step = axis() * (engine().time().delta() * speed);
    if (movingForward) {
        // At 3 units a second and 0.1 s frames, 4.8 steps to 5.1 on a track of 5, and the next
        // frame just turns.
        if (c >= s + distance) {
            movingForward = false;
            return;
        }
        self.setPosition(self.position() + step);
    } else {
        if (c <= s) {
            movingForward = true;
            return;
        }
        self.setPosition(self.position() - step);
    }
}
