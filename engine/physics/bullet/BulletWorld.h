#pragma once

// Internal to engine/physics (see BulletRecords.h).

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/BodySync.h"
#include "engine/physics/bullet/BulletQueries.h"
#include "engine/physics/bullet/BulletState.h"
#include "engine/physics/bullet/ContactEvents.h"

class EventBus;
class Time;

/// The implementation behind PhysicsWorld: puts the step together from its parts (bodies and
/// shapes in `BodySync`, contacts and their hooks in `ContactEvents`, queries in
/// `BulletQueries`, all sharing one `BulletState`) and keeps the settings.
class BulletWorld {
public:
    /// An empty simulation; the layer table lets every pair collide.
    BulletWorld(const Time& time, EventBus& events);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    /// Registration, as PhysicsWorld documents it.
    void add(Collider& collider) { bodies_.add(collider); }
    void remove(Collider& collider) { bodies_.remove(collider); }
    void add(RigidBody& body) { bodies_.add(body); }
    void remove(RigidBody& body) { bodies_.remove(body); }
    /// Forgets every record and starts a fresh Bullet world; settings stay.
    void clear();

    /// Sync, forces, one Bullet step, write-back, then the hooks.
    void step(float dt);
    /// Brings every record up to date with its component and object.
    void sync();

    /// The queries of PhysicsWorld, on records brought up to date for the current frame.
    std::optional<RayHit> raycast(const Ray& ray, float maxDistance, int layerMask) {
        return queries_.raycast(ray, maxDistance, layerMask);
    }
    bool checkSphere(Vec3 centre, float radius, int layerMask) { return queries_.checkSphere(centre, radius, layerMask); }
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, int layerMask) {
        return queries_.overlapSphere(centre, radius, layerMask);
    }
    std::optional<SweepHit> sweepCapsule(const Capsule& capsule, Vec3 direction, float maxDistance, int layerMask,
                                         const SceneObject* ignore) {
        return queries_.sweepCapsule(capsule, direction, maxDistance, layerMask, ignore);
    }
    std::vector<CapsuleContact> capsuleContacts(const Capsule& capsule, float reach, int layerMask, const SceneObject* ignore) {
        return queries_.capsuleContacts(capsule, reach, layerMask, ignore);
    }

    /// The layer-collision table; changes reach Bullet's pairs at the next sync.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const { return state_.layersCollide(a, b); }
    /// The project's query setting.
    void setQueriesHitTriggers(bool hit) { state_.setQueriesHitTriggers(hit); }
    bool queriesHitTriggers() const { return state_.queriesHitTriggers(); }
    /// Gravity for every body that uses it.
    void setGravity(Vec3 gravity) { bodies_.setGravity(gravity); }
    Vec3 gravity() const { return state_.gravity(); }
    /// Colliders with a Bullet object or compound child now.
    std::size_t activeColliderCount() const { return bodies_.activeColliderCount(); }
    /// As `BulletState::invariantProblems`.
    std::vector<std::string> invariantProblems() const { return state_.invariantProblems(); }

private:
    void prepareQueries();

    BulletState state_;
    BodySync bodies_{state_};
    ContactEvents contacts_{state_};
    BulletQueries queries_{state_, [this] { prepareQueries(); }};
};
