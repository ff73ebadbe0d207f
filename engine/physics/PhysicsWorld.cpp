#include "engine/physics/PhysicsWorld.h"

void PhysicsWorld::step(float) { (void)engine_; }
void PhysicsWorld::clear() {}
