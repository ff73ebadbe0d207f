/*
 * Passes each scene event on to the held systems, one after another in list order.
 */
#include "engine/core/EngineSystem.h"

void EngineSystems::sceneReplaced() {
    for (Entry& e : systems_) e.system->sceneReplaced();
}

void EngineSystems::sceneBuilt(Scene& scene) {
    for (Entry& e : systems_) e.system->sceneBuilt(scene);
}

void EngineSystems::fixedStep(Scene& scene, float dt) {
    for (Entry& e : systems_) e.system->fixedStep(scene, dt);
}

void EngineSystems::frame(Scene& scene) {
    for (Entry& e : systems_) e.system->frame(scene);
}

// Removes entries from the back, the reverse of the order the calls above follow.
EngineSystems::~EngineSystems() {
    while (!systems_.empty()) systems_.pop_back();
}
