#pragma once

// Internal to engine/physics (see BulletRecords.h).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/bullet/BulletState.h"

class SceneObject;

/// Keeps Bullet's bodies and shapes in step with the components: registration, bringing every
/// record up to date from its component and object before a step or a query (moves by code,
/// switching on and off, activation, field changes), the forces code asked for, and writing
/// dynamic bodies' poses back after a step. New kinds of simulated things (a character's body,
/// run-time splinters) get their records made and placed here.
class BodySync {
public:
    explicit BodySync(BulletState& state) : state_(state) {}

    /// Registration; Bullet objects are made at the next sync.
    void add(Collider& collider);
    /// Takes the collider's Bullet object out at once; its record goes at the next compaction.
    void remove(Collider& collider);
    /// Registers a body; it is built at the next sync.
    void add(RigidBody& body);
    /// Takes the body out at once; its colliders are placed again at the next sync.
    void remove(RigidBody& body);
    /// Forgets every record; the caller has reset the simulation first.
    void clear();
    /// Drops the records of removed components (never while hooks run); the contacts must have
    /// dropped theirs first.
    void compact();

    /// Brings the records up to date with their components and objects (after `compact`): every
    /// body, and the colliders that noted a change.
    void sync();
    /// Applies the forces code asked for since the last step, and notes the pre-step velocities.
    void applyForces();
    /// Writes dynamic bodies' poses back to their objects, parents first, after a step of `dt`
    /// seconds. Their colliders' placements follow when a query meets them (`BodyRecord::catchUp`).
    void writeBack(float dt);

    /// Gravity for every body that uses it.
    void setGravity(Vec3 gravity);
    /// Colliders with a Bullet object or compound child now.
    std::size_t activeColliderCount() const;

private:
    void refilter();
    void syncBody(BodyRecord& body);
    void syncSettings(BodyRecord& body);
    template <class List>
    void syncColliders(const List& list);
    void syncCollider(ColliderRecord& record);
    void refreshCollider(ColliderRecord& record, const ColliderShape& shape, std::uint64_t stamp);
    void detach(ColliderRecord& record);
    void placeStandalone(ColliderRecord& record);
    void rebuild(BodyRecord& body);
    void takeOut(BodyRecord& body);
    void placeBody(BodyRecord& body);
    void applyPending(BodyRecord& body);
    BodyRecord* ownerOf(const SceneObject& object) const;

    BulletState& state_;
    std::vector<ColliderRecord*> changed_;  ///< noted by their colliders since the last sync
    std::vector<ColliderRecord*> syncing_;  ///< the ones a sync is looking at
    std::vector<BodyRecord*> writeOrder_;
    std::vector<BodyRecord*> movedBodies_;
    std::size_t insertions_ = 0;  ///< objects added to the broadphase since the last sync
    bool ownersChanged_ = false;
    bool writeOrderChanged_ = false;
};
