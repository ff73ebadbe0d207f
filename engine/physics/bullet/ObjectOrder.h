#pragma once

// Internal to engine/physics (see BulletRecords.h).

#include <vector>

#include <btBulletDynamicsCommon.h>

/// Bullet's list of collision objects holds only the moving ones (bodies, their triggers,
/// character bodies); the static colliders live in the broadphase alone. The order of that list
/// decides the order of Bullet's islands and so of its solver, and Bullet's removals swap the
/// last object into the gap. This keeps the list in the order it would have if the static
/// colliders were in it too, so the simulation is the same either way: it notes every object in
/// the order it entered, as Bullet's list would hold it, and takes objects out of both as Bullet
/// would have.
class ObjectOrder {
public:
    /// `object` entered the world: pushed onto Bullet's list already when it is moving.
    void entered(btCollisionObject& object);
    /// Takes `object` out of the full order and, if it is there, out of Bullet's `list`, moving
    /// the others as Bullet's removal from the full list would have. Its pairs and proxy are the
    /// caller's.
    void leave(btCollisionObject& object, btAlignedObjectArray<btCollisionObject*>& list);
    void clear() { all_.clear(); }
    /// Whether `list` holds the moving objects of the full order, in that order, each knowing
    /// its places. For tests.
    bool holds(const btAlignedObjectArray<btCollisionObject*>& list) const;

private:
    std::vector<btCollisionObject*> all_;  ///< static and moving, as Bullet's list would hold them
};
