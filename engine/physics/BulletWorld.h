#pragma once

// Internal to engine/physics: the only header that shows Bullet. Game code includes
// PhysicsWorld.h and the component headers instead.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeQueries.h"

class EventBus;
class Time;
struct BodyRecord;
struct ColliderRecord;

/// What the broadphase filter, the contact reader and the queries learn from a Bullet object.
struct ProxyInfo {
    BodyRecord* body = nullptr;          ///< set on a body's own object
    ColliderRecord* collider = nullptr;  ///< set on a collider's own object
    const void* owner = nullptr;         ///< the body this belongs to; nullptr when static
    int layer = 0;
    bool trigger = false;
    bool moving = false;   ///< a body of any kind, a body's trigger or a character body
    bool dynamic = false;  ///< the shape of a non-kinematic body
};

/// The physics side of one Collider.
struct ColliderRecord {
    Collider* collider = nullptr;
    std::uint32_t serial = 0;
    bool alive = true;

    // As last taken from the component.
    bool active = false;  ///< switched on, object active
    ColliderShape applied;
    Vec3 appliedScale;
    bool trigger = false;
    bool character = false;
    int layer = 0;
    std::uint64_t stamp = 0;
    std::string problem;  ///< why the geometry is invalid, as reported

    std::optional<ShapeGeometry> geometry;
    std::unique_ptr<btCollisionShape> shape;
    Placement placement;  ///< world placement of the collider's frame
    Placement relative;   ///< placement in its body's object frame
    BodyRecord* body = nullptr;
    int childIndex = -1;  ///< in the body's compound shape; -1 when on its own object
    std::unique_ptr<btCollisionObject> object;
    ProxyInfo proxy;

    bool inWorld() const { return childIndex >= 0 || object != nullptr; }
    bool solidChild() const { return childIndex >= 0; }
};

/// The physics side of one RigidBody.
struct BodyRecord {
    RigidBody* component = nullptr;
    std::uint32_t serial = 0;
    bool alive = true;
    bool active = false;  ///< its object is active
    bool dirty = true;    ///< shape, mass or kind must be rebuilt
    bool poseDirty = true;
    bool moved = false;   ///< written back since queries last refreshed it
    bool direct = false;  ///< simulates its only collider's shape, without the compound
    std::uint64_t stamp = 0;
    int depth = 0;
    int layer = 0;

    float mass = 1;
    bool kinematic = false;
    bool gravity = true;
    bool freezeRotation = false;
    std::optional<Vec3> explicitCenter;
    Vec3 appliedScale;
    Vec3 centerOffset;  ///< centre of mass from the object's origin, object's rotated frame, world units
    Vec3 preStepVelocity, preStepAngular;

    std::vector<ColliderRecord*> solids;  ///< compound children, in child order
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ProxyInfo proxy;

    bool inWorld() const { return body != nullptr && body->isInWorld(); }
};

/// The implementation behind PhysicsWorld.
class BulletWorld {
public:
    /// An empty simulation; the layer table lets every pair collide.
    BulletWorld(const Time& time, EventBus& events);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    /// Registration, as PhysicsWorld documents it; Bullet objects are made at the next sync.
    void add(Collider& collider);
    /// Takes the collider's Bullet object out at once; its record goes at the next sync.
    void remove(Collider& collider);
    /// Registers a body; it is built at the next sync.
    void add(RigidBody& body);
    /// Takes the body out at once; its colliders are placed again at the next sync.
    void remove(RigidBody& body);
    /// Forgets every record and starts a fresh Bullet world; settings stay.
    void clear();

    /// Sync, forces, one Bullet step, write-back, then the hooks.
    void step(float dt);
    /// Brings every record up to date with its component and object.
    void sync();

    /// The queries of PhysicsWorld.
    std::optional<RayHit> raycast(const Ray& ray, float maxDistance, int layerMask);
    bool checkSphere(Vec3 centre, float radius, int layerMask);
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, int layerMask);
    std::optional<SweepHit> sweepCapsule(const Capsule& capsule, Vec3 direction, float maxDistance, int layerMask,
                                         const SceneObject* ignore);
    std::vector<CapsuleContact> capsuleContacts(const Capsule& capsule, float reach, int layerMask, const SceneObject* ignore);

    /// The layer-collision table; changes reach Bullet's pairs at the next sync.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    /// The project's query setting.
    bool queriesHitTriggers = false;
    /// Gravity for every body that uses it.
    void setGravity(Vec3 gravity);
    Vec3 gravity() const { return gravity_; }
    /// Colliders with a Bullet object or compound child now.
    std::size_t activeColliderCount() const;

    /// The broadphase filter's rule for two Bullet objects.
    bool pairAllowed(const ProxyInfo& a, const ProxyInfo& b) const;
    /// Notes that a component changed something queries must see before the next frame.
    void noteChange() { changed_ = true; }

private:
    struct Simulation;
    struct Contact;
    struct Event;

    void createSimulation();
    void compact();
    void refilter();
    void syncBody(BodyRecord& body);
    void syncCollider(ColliderRecord& record);
    void refreshCollider(ColliderRecord& record, const ColliderShape& shape, std::uint64_t stamp);
    void detach(ColliderRecord& record);
    void placeStandalone(ColliderRecord& record);
    void rebuild(BodyRecord& body);
    void takeOut(BodyRecord& body);
    void placeBody(BodyRecord& body);
    void applyPending(BodyRecord& body);
    void writeBack();
    void refreshMoved();
    void prepareQueries();
    void wakeAround(const btCollisionObject& object);
    void collectContacts(std::vector<Contact>& contacts) const;
    void deliver(std::vector<Contact>& current);
    void forget(const Contact& contact);
    void report(const ColliderRecord& record, const std::string& problem);
    BodyRecord* ownerOf(const SceneObject& object) const;
    template <class Visit>
    void forEachNear(Vec3 min, Vec3 max, Visit&& visit);
    bool queryable(const ColliderRecord& record, int layerMask) const;
    bool blocksCharacters(const ColliderRecord& record, int layerMask, const SceneObject* ignore) const;
    template <class Visit>
    void forEachSolidNear(Vec3 min, Vec3 max, int layerMask, const SceneObject* ignore, Visit&& visit);

    const Time& time_;
    EventBus& events_;
    void diagnostic(const std::string& line) const;
    std::unique_ptr<Simulation> sim_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<BodyRecord*> writeOrder_;
    std::vector<BodyRecord*> movedBodies_;
    std::vector<BodyRecord*> written_;
    std::vector<Contact> touching_;  ///< pairs touching after the last step, by key
    std::vector<Contact> contacts_;  ///< scratch for the current step
    std::array<std::uint32_t, 32> layerMasks_;
    std::uint32_t layersChanged_ = 0;  ///< layers whose pairs must be filtered again
    Vec3 gravity_{0, -9.81f, 0};
    std::uint32_t nextSerial_ = 1;
    std::size_t insertions_ = 0;  ///< objects added to the broadphase since the last sync
    int dynamicBodies_ = 0;  ///< in the world; with none, nothing can need waking
    std::uint64_t epoch_ = 0;  ///< counts clears, so delivery notices one made by a hook
    std::int64_t syncedFrame_ = -1;
    bool changed_ = true;
    bool ownersChanged_ = false;
    bool writeOrderChanged_ = false;
    bool hasDead_ = false;
    bool delivering_ = false;
    std::vector<std::unique_ptr<ColliderRecord>> graveyard_;
    std::vector<std::unique_ptr<BodyRecord>> bodyGraveyard_;
};
