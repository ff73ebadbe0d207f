/*
 * Puts the engine's physics interface in front of BulletWorld, which does the simulation, the
 * queries and the bookkeeping. Nearly every method passes its arguments straight on, so settings
 * and registrations live there and not here. The exception is boundsCentre, which works from the
 * object's colliders directly.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/bullet/BulletWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

PhysicsWorld::PhysicsWorld(const Time& time, EventBus& events) : bullet_(std::make_unique<BulletWorld>(time, events)) {}

// Defaulted here and not in the header, since unique_ptr needs the complete BulletWorld type to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) { bullet_->step(dt); }
void PhysicsWorld::clear() { bullet_->clear(); }

std::optional<RayHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, int layerMask) {
    return bullet_->raycast(ray, maxDistance, layerMask);
}
bool PhysicsWorld::checkSphere(Vec3 centre, float radius, int layerMask) { return bullet_->checkSphere(centre, radius, layerMask); }
std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 centre, float radius, int layerMask) {
    return bullet_->overlapSphere(centre, radius, layerMask);
}
std::optional<SweepHit> PhysicsWorld::sweepCapsule(const Capsule& capsule, Vec3 direction, float maxDistance, int layerMask,
                                                   const SceneObject* ignore) {
    return bullet_->sweepCapsule(capsule, direction, maxDistance, layerMask, ignore);
}
std::vector<CapsuleContact> PhysicsWorld::capsuleContacts(const Capsule& capsule, float reach, int layerMask,
                                                          const SceneObject* ignore) {
    return bullet_->capsuleContacts(capsule, reach, layerMask, ignore);
}
void PhysicsWorld::syncTransforms() { bullet_->sync(); }

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) { bullet_->setLayersCollide(a, b, collide); }
bool PhysicsWorld::layersCollide(int a, int b) const { return bullet_->layersCollide(a, b); }
void PhysicsWorld::setQueriesHitTriggers(bool hit) { bullet_->setQueriesHitTriggers(hit); }
bool PhysicsWorld::queriesHitTriggers() const { return bullet_->queriesHitTriggers(); }
void PhysicsWorld::setGravity(Vec3 gravity) { bullet_->setGravity(gravity); }
Vec3 PhysicsWorld::gravity() const { return bullet_->gravity(); }

// Gathers two boxes in one pass, one around the solid colliders and one around all of them. The
// result is the middle of the merged box, not an average of centres: solids spanning 0 to 2 and 4
// to 10 on x give 5, where averaging 1 and 7 would give 4.
std::optional<Vec3> PhysicsWorld::boundsCentre(const SceneObject& object) const {
    std::optional<Bounds> solid, any;
    // The first box is taken as it is, so no default box at the origin can stretch the result.
    auto merge = [](std::optional<Bounds>& into, const Bounds& b) { into = into ? into->merged(b) : b; };
    for (const Collider* collider : object.all<Collider>()) {
        if (!collider->enabled()) continue;
        // A collider without bounds is skipped and the others still count.
        auto bounds = collider->worldBounds();
        if (!bounds) continue;
        merge(any, *bounds);
        if (!collider->isTrigger()) merge(solid, *bounds);
    }
    if (solid) return solid->centre();
    // Reached only when no solid collider had bounds, so this box holds triggers alone.
    if (any) return any->centre();
    return std::nullopt;
}

void PhysicsWorld::addCollider(Collider& collider) { bullet_->add(collider); }
void PhysicsWorld::removeCollider(Collider& collider) { bullet_->remove(collider); }
void PhysicsWorld::addBody(RigidBody& body) { bullet_->add(body); }
void PhysicsWorld::removeBody(RigidBody& body) { bullet_->remove(body); }
std::size_t PhysicsWorld::activeColliderCount() const { return bullet_->activeColliderCount(); }
std::vector<std::string> PhysicsWorld::invariantProblems() const { return bullet_->invariantProblems(); }
