/*
 * Shifts the first active object tagged "Player" by the stored axes, turned to the main camera's
 * view of the ground.
 */
#include "app/StandInWalker.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/media/Camera.h"

void StandInWalker::move(Engine& engine, float unscaledDelta) const {
    if (x_ == 0 && y_ == 0) return;
    Scene& scene = engine.scene();
    SceneObject* player = nullptr;
    for (SceneObject* o : scene.objectsInOrder())
        if (o->tag() == "Player" && o->activeInHierarchy() && !o->destroyed()) {
            player = o;
            break;
        }
    if (!player) return;
    // "Forward" is away from the camera along the ground, so the keys match what is on screen.
    Vec3 forward = Vec3::forward();
    if (Camera* camera = Camera::main(scene)) {
        Vec3 f = camera->object().forward();
        f.y = 0;
        // Looking straight down leaves almost no ground direction to normalise, so world forward
        // stays.
        if (length(f) > 1e-4f) forward = normalized(f);
    }
    const Vec3 right = cross(Vec3::up(), forward);
    Vec3 step = right * x_ + forward * y_;
    // Diagonal axes (1, 1) give length 1.41 and are cut to 1; smaller deflections keep their
    // slower speed.
    if (length(step) > 1) step = normalized(step);
    player->setPosition(player->position() + step * (kSpeed * unscaledDelta * engine.time().scale()));
}
