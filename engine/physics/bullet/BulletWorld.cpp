/*
 * Drives the physics step: records are synced first so that Bullet sees current objects, and
 * contact hooks run last, after the write-back. Queries reach the same sync through
 * `prepareQueries`, which skips it when the state says none is needed for this frame.
 */
#include "engine/physics/bullet/BulletWorld.h"

#include <string>

#include "engine/core/Time.h"

BulletWorld::BulletWorld(const Time& time, EventBus& events) : state_(time, events) {}

BulletWorld::~BulletWorld() { clear(); }

void BulletWorld::clear() {
    state_.resetSimulation();  // first: the old Bullet world still refers to the records' objects
    bodies_.clear();
    contacts_.clear();
}

void BulletWorld::sync() {
    state_.removeRetired();  // first: the dead records they point to may go below
    if (state_.canCompact()) {
        // Before `compact`: it reads `alive` through the pairs' record pointers.
        contacts_.dropDead();
        bodies_.compact();
    }
    bodies_.sync();
}

void BulletWorld::step(float dt) {
    sync();
    bodies_.applyForces();
    // With 0 substeps Bullet takes `dt` as one step of that length, not several fixed ones.
    state_.world().stepSimulation(dt, 0, dt);
    state_.restCharacters();
    bodies_.writeBack(dt);
    contacts_.afterStep();
}

void BulletWorld::prepareQueries() {
    if (state_.needsSync(state_.time.frame())) sync();
}

void BulletWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        state_.diagnostic("setLayersCollide(" + std::to_string(a) + ", " + std::to_string(b) +
                          "): layers are 0 to 31; the layer-collision table is unchanged");
        return;
    }
    if (layersCollide(a, b) == collide) return;
    state_.setLayersCollide(a, b, collide);
}
