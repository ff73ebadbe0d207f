#pragma once

// Internal to engine/physics (see BulletRecords.h).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>


#include "engine/physics/bullet/BulletRecords.h"
#include "engine/physics/bullet/LayeredBroadphase.h"
#include "engine/physics/bullet/ShapeCache.h"

class EventBus;
class Time;

/// Bullet's world and every record of the current scene, with the process-wide settings: what
/// the synchronisation (BodySync), the contacts (ContactEvents) and the queries (BulletQueries)
/// share. Each of those owns its own steps; none reaches into another.
struct BulletState {
    BulletState(const Time& time, EventBus& events);
    ~BulletState();
    BulletState(const BulletState&) = delete;
    BulletState& operator=(const BulletState&) = delete;

    /// Bullet's objects for one scene; made again by `resetSimulation`.
    struct Simulation;

    /// Drops Bullet's world (first: it refers to the records' objects) and makes a fresh one.
    void resetSimulation();

    /// Calls `visit(info, object)` for every broadphase leaf whose box meets [min, max] until it
    /// returns false.
    template <class Visit>
    void forEachNear(Vec3 min, Vec3 max, Visit&& visit);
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

    /// The broadphase filter's rule for two Bullet objects.
    bool pairAllowed(const ProxyInfo& a, const ProxyInfo& b) const;
    /// False for a layer outside 0..31.
    bool layersCollide(int a, int b) const;
    /// Writes a line to the engine's diagnostic channel.
    void diagnostic(const std::string& line) const;
    /// Reports a collider that cannot take part, naming its scene file, object and type.
    void report(const ColliderRecord& record, const std::string& problem) const;

    btDiscreteDynamicsWorld& world();
    btCollisionDispatcher& dispatcher();
    LayeredBroadphase& broadphase();

    const Time& time;
    EventBus& events;
    std::unique_ptr<Simulation> sim;

    ShapeCache shapes;  ///< Bullet's shapes of the colliders' geometry, one for each size
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    /// Colliders on objects of their own that move with a body or a character (bodies' triggers,
    /// character bodies): what a moved static object may pair with besides the bodies.
    std::vector<ColliderRecord*> movingColliders;
    std::array<std::uint32_t, 32> layerMasks;
    std::uint32_t layersChanged = 0;  ///< layers whose pairs must be filtered again
    Vec3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = false;
    std::uint32_t nextSerial = 1;
    int dynamicBodies = 0;     ///< in the world; with none, nothing can need waking
    int movingObjects = 0;     ///< bodies and moving colliders in the world; with none, a static one meets nothing
    std::uint64_t epoch = 0;   ///< counts clears, so delivery notices one made by a hook
    /// Changes whenever records or Bullet objects change in a way that may change which pair of
    /// colliders a contact manifold stands for (objects made or dropped, roles, bodies, layers).
    std::uint64_t pairsVersion = 0;
    std::int64_t syncedFrame = -1;
    bool changed = true;       ///< something queries must see changed since the last sync
    bool hasDead = false;      ///< records of removed components wait to be dropped
    bool delivering = false;   ///< hooks are running; records must outlive them
    std::vector<std::unique_ptr<ColliderRecord>> graveyard;
    std::vector<std::unique_ptr<BodyRecord>> bodyGraveyard;

private:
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
    };
    // Calls `meet(noted, nearby)` for each noted entry `take` accepts and each nearby entry
    // whose boxes meet, in one pass along x.
    template <class Take, class Meet>
    void sweep(Take&& take, Meet&& meet);
    std::vector<const btDbvtNode*> boxStack_;
    std::vector<Noted> noted_;
    std::vector<Nearby> nearby_;  // scratch during a sweep
    struct SweepKey {
        float x;
        std::uint32_t index;
    };
    std::vector<SweepKey> notedOrder_, nearbyOrder_;
    std::vector<const Noted*> openNoted_;
    std::vector<const Nearby*> openNearby_;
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
