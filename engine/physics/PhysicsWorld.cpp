#include "engine/physics/PhysicsWorld.h"

void PhysicsWorld::step(float) { (void)engine_; }
void PhysicsWorld::clear() {}
std::optional<Vec3> PhysicsWorld::boundsCentre(const SceneObject&) const { return std::nullopt; }
