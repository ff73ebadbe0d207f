#pragma once

// Internal to engine/physics (see BulletRecords.h).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>


#include "engine/physics/bullet/BulletRecords.h"
#include "engine/physics/bullet/LayeredBroadphase.h"
#include "engine/physics/bullet/ObjectOrder.h"
#include "engine/physics/bullet/ShapeCache.h"

class EventBus;
class Time;

/// Bullet's world and every record of the current scene, with the process-wide settings: what
/// the synchronisation (BodySync), the contacts (ContactEvents) and the queries (BulletQueries)
/// share. Each of those owns its own steps; none reaches into another. Its books (the records,
/// what is in Bullet's world, the counts and the version of the pairs) change only through the
/// operations below, which keep them consistent: `invariantProblems` says what is not.
class BulletState {
public:
    BulletState(const Time& time, EventBus& events);
    ~BulletState();
    BulletState(const BulletState&) = delete;
    BulletState& operator=(const BulletState&) = delete;

    /// Bullet's objects for one scene; made again by `resetSimulation`.
    struct Simulation;

    /// Drops Bullet's world (first: it refers to the records' objects) and makes a fresh one.
    void resetSimulation();

    // --- Records ------------------------------------------------------------------------------

    /// Takes a new record and gives it the next serial.
    ColliderRecord& adopt(std::unique_ptr<ColliderRecord> record);
    BodyRecord& adopt(std::unique_ptr<BodyRecord> record);
    /// Notes a record marked dead (`alive` false): it goes at the next `compact`.
    void retired();
    /// Whether dead records wait and may be dropped now (no hooks are running).
    bool canCompact() const { return hasDead_ && !delivering_; }
    /// Drops the dead records; whoever else points at them must have let go first.
    void compact();
    /// Forgets every record (the hooks running now keep theirs until they return), unlinking the
    /// components; the caller has reset the simulation first.
    void clearRecords();
    const std::vector<std::unique_ptr<ColliderRecord>>& colliders() const { return colliders_; }
    const std::vector<std::unique_ptr<BodyRecord>>& bodies() const { return bodies_; }
    /// Colliders on objects of their own that move with a body or a character (bodies' triggers,
    /// character bodies): what a moved static object may pair with besides the bodies.
    const std::vector<ColliderRecord*>& movingColliders() const { return movingColliders_; }

    // --- Bullet's world -----------------------------------------------------------------------

    /// Puts a collider's own object (made, placed and flagged) into the world.
    void enter(ColliderRecord& record);
    /// Takes it out, waking the bodies around it; the object stays with the record.
    void leave(ColliderRecord& record);
    /// Puts a body's Bullet body into the world.
    void enter(BodyRecord& body);
    /// Takes it out, waking the bodies around it.
    void leave(BodyRecord& body);
    /// Takes out the body of a record whose component is gone: at once while few go together,
    /// else with the others in one go at the next `removeRetired`, which holds its Bullet objects
    /// until then (the record, which they point to, must live until then too).
    void retire(BodyRecord& body);
    /// Takes the bodies `retire` held out of Bullet's world (`removeBodies`). Called first in
    /// each sync, before dead records are dropped.
    void removeRetired();
    /// Takes child `index` out of a body's compound shape (Bullet swaps the last one in).
    void dropChild(BodyRecord& body, int index);
    /// Bodies and moving colliders in the world; with none, a static one meets nothing.
    int movingObjects() const { return movingObjects_; }
    /// Dynamic bodies in the world; with none, nothing can need waking.
    int dynamicBodies() const { return dynamicBodies_; }

    /// Moves on whenever records or Bullet objects change in a way that may change which pair of
    /// colliders a contact manifold stands for (objects made or dropped, children, layers).
    std::uint64_t pairsVersion() const { return pairsVersion_; }

    // --- Layers and settings ------------------------------------------------------------------

    /// The layer-collision table: a change reaches Bullet's pairs at the next sync. False for a
    /// layer outside 0..31.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    /// An object went from layer `from` to `to`: both layers' pairs are filtered again.
    void layerMoved(int from, int to);
    /// The layers whose pairs must be filtered again, which are then forgotten.
    std::uint32_t takeChangedLayers();
    bool layersPending() const { return layersChanged_ != 0; }
    /// The broadphase filter's rule for two Bullet objects.
    bool pairAllowed(const ProxyInfo& a, const ProxyInfo& b) const;
    Vec3 gravity() const { return gravity_; }
    /// Gravity for the world (the bodies' own settings are the caller's).
    void setGravity(Vec3 gravity);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // --- Sync and delivery --------------------------------------------------------------------

    /// Something queries must see changed since the last sync.
    void noteChanged() { changed_ = true; }
    /// Whether queries in frame `frame` need a sync first.
    bool needsSync(std::int64_t frame) const { return changed_ || syncedFrame_ != frame; }
    /// A sync in frame `frame` brought everything up to date.
    void synced(std::int64_t frame);
    /// Hooks begin to run (records must outlive them); returns the epoch to compare with.
    std::uint64_t beginDelivery();
    /// The hooks are done: records dropped meanwhile go now.
    void endDelivery();
    bool delivering() const { return delivering_; }
    /// Counts clears, so delivery notices one made by a hook.
    std::uint64_t epoch() const { return epoch_; }

    /// What is inconsistent in the books above (the counts against Bullet's world, the moving
    /// colliders, the records' places); empty when sound. For tests.
    std::vector<std::string> invariantProblems() const;

    // --- Broadphase ---------------------------------------------------------------------------

    /// Calls `visit(info, object)` for every broadphase leaf whose box meets [min, max] until it
    /// returns false.
    template <class Visit>
    void forEachNear(Vec3 min, Vec3 max, Visit&& visit);
    /// How far the shapes of dynamic bodies moved by the last step may reach past their
    /// broadphase leaves, which Bullet brings up to date only at its next step: a query that
    /// looks at such bodies widens its box by it and brings those it meets up to date
    /// (`BodyRecord::catchUp`), so it costs what is near it, not a refresh of all that moved.
    float staleReach() const { return staleReach_; }
    void setStaleReach(float reach) { staleReach_ = reach; }
    /// Wakes the dynamic bodies around `object` (a change next to them must be felt) before the
    /// next step: the box is noted now, and `wakePending` wakes them all in one sweep.
    void wakeAround(const btCollisionObject& object);
    /// Moves a static object to `to` in the broadphase without Bullet's walk of both trees for
    /// new pairs: a static object pairs only with moving ones, and `wakePending` pairs it with
    /// those near it. The bodies around its old and new place wake as for `wakeAround`.
    void moveStatic(btCollisionObject& object, const btTransform& to);
    /// Wakes every dynamic body whose box meets one noted by `wakeAround` or `moveStatic` since
    /// the last call, and pairs the objects moved by `moveStatic` with the moving objects near
    /// them. Called at the end of each sync, and before proxies are made again: the moved
    /// objects must still be in the world with the proxies they had.
    void wakePending();

    /// Brings a moving collider's broadphase box up to date after its object was placed.
    void movedMoving(ColliderRecord& record);
    /// A character's object is awake only for the step after it moved (or was made, or met
    /// something moved): Bullet wakes every body touching an awake kinematic object, so a
    /// character standing still kept the bodies around it from ever sleeping. After each step,
    /// this lets the characters sleep until they move again.
    void restCharacters();

    /// Writes a line to the engine's diagnostic channel.
    void diagnostic(const std::string& line) const;
    /// Reports a collider that cannot take part, naming its scene file, object and type.
    void report(const ColliderRecord& record, const std::string& problem) const;

    btDiscreteDynamicsWorld& world();
    btCollisionDispatcher& dispatcher();
    LayeredBroadphase& broadphase();
    /// Bullet's shapes of the colliders' geometry, one for each size.
    ShapeCache& shapes() { return shapes_; }

    const Time& time;

private:
    EventBus& events_;
    std::unique_ptr<Simulation> sim_;
    ShapeCache shapes_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<ColliderRecord*> movingColliders_;
    std::array<std::uint32_t, 32> layerMasks_;
    std::uint32_t layersChanged_ = 0;
    Vec3 gravity_{0, -9.81f, 0};
    float staleReach_ = 0;
    bool queriesHitTriggers_ = false;
    std::uint32_t nextSerial_ = 1;
    int dynamicBodies_ = 0;
    int movingObjects_ = 0;
    std::uint64_t epoch_ = 0;
    std::uint64_t pairsVersion_ = 0;
    std::int64_t syncedFrame_ = -1;
    bool changed_ = true;
    bool hasDead_ = false;
    bool delivering_ = false;
    // Bodies whose components went since the last sync, still in Bullet's world.
    struct Retired {
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btCollisionShape> shifted;
        std::unique_ptr<btRigidBody> body;  // goes first
    };
    std::vector<Retired> retired_;
    int retiredAtOnce_ = 0;
    std::vector<std::unique_ptr<ColliderRecord>> graveyard_;
    std::vector<std::unique_ptr<BodyRecord>> bodyGraveyard_;

    // A box to wake around, or a static object moved: bodies meeting its old or new box wake,
    // and it is paired with what its broadphase leaf meets.
    struct Noted {
        btVector3 min, max;  // all of it, for the sweep
        btVector3 wakeMin[2], wakeMax[2];
        const btCollisionObject* source;  // not woken by its own move
        btBroadphaseProxy* proxy = nullptr;  // of a moved object, and its leaf's box after the move
        btVector3 leafMin, leafMax;
    };
    // A body or moving object, during a sweep: its leaf's box, and its own box for wakes.
    struct Nearby {
        btVector3 min, max;
        btVector3 ownMin, ownMax;
        btCollisionObject* object;
        bool sleeping;
    };
    // Sorts the keys of the noted entries `take` accepts, and of every nearby one, along x.
    template <class Take>
    void orderNoted(Take&& take);
    void orderNearby();
    // Calls `meet(noted, nearby)` for each ordered noted entry and each nearby entry whose key
    // `take` accepts whose boxes meet, in one pass along x.
    template <class Take, class Meet>
    void sweep(Take&& take, Meet&& meet);
    void note(const Noted& entry);
    void characterMoved(ColliderRecord& record);
    void takeOut(btCollisionObject& object);
    ObjectOrder order_;
    std::vector<const btDbvtNode*> boxStack_;
    std::vector<Noted> noted_;
    std::vector<ColliderRecord*> movedCharacters_;
    bool charactersResting_ = false;  // some character has slept since the records were cleared
    std::vector<Nearby> nearby_;  // scratch during a sweep
    // An entry's extent along x and whether a wake sweep takes it: the sweep reads an entry
    // itself only when its x extent meets another's, as the entries lie scattered in x order.
    struct SweepKey {
        float x, end;
        std::uint32_t index;
        bool sleeping;
    };
    std::vector<SweepKey> notedOrder_, nearbyOrder_;
    std::vector<const SweepKey*> openNoted_, openNearby_;
    int movedNoted_ = 0;
};

template <class Visit>
void BulletState::forEachNear(Vec3 min, Vec3 max, Visit&& visit) {
    const btDbvtVolume box = btDbvtVolume::FromMM(toBullet(min), toBullet(max));
    auto& stack = boxStack_;
    // A body's tree is its own object's layer; its colliders' layers may differ, so every tree.
    broadphase().forEachSet([&](const btDbvt& tree) {
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (!Intersect(node->volume, box)) continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
                continue;
            }
            const auto* object = static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject);
            if (const ProxyInfo* info = infoOf(object))
                if (!visit(*info, object)) return false;
        }
        return true;
    });
}
