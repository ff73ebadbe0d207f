#pragma once

// Internal to engine/physics (see BulletRecords.h).
//
// All that the engine assumes of how Bullet lays out its objects, in one place: where the loops
// run at every step read inside Bullet's objects, so that they can fetch those bytes a few
// entries ahead. A Bullet whose layout differs fails the build on the checks below, and
// tests/engine/physics/BulletLayoutTest.cpp checks the places against real objects.

#include <cstddef>

#include <type_traits>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/core/Prefetch.h"

namespace bulletLayout {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

/// btCollisionObject keeps its fields protected; a class of its own may name their places.
struct CollisionObjectFields : btCollisionObject {
    static constexpr std::size_t broadphaseHandle() { return offsetof(CollisionObjectFields, m_broadphaseHandle); }
    static constexpr std::size_t activationState() { return offsetof(CollisionObjectFields, m_activationState1); }
};

/// A contact point's distance and impulse, read for every manifold at every step.
inline constexpr std::size_t kPointDistance = offsetof(btManifoldPoint, m_distance1);
inline constexpr std::size_t kPointImpulse = offsetof(btManifoldPoint, m_appliedImpulse);

#pragma GCC diagnostic pop

constexpr std::size_t alignUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

/// btPersistentManifold keeps its fields private: its points come first (after its type), then
/// its two bodies, its point count and two thresholds. Its size shows that nothing else moved.
inline constexpr std::size_t kManifoldPoints = alignUp(sizeof(btTypedObject), alignof(btManifoldPoint));
inline constexpr std::size_t kManifoldBodies = kManifoldPoints + MANIFOLD_CACHE_SIZE * sizeof(btManifoldPoint);
inline constexpr std::size_t kManifoldPointCount = kManifoldBodies + 2 * sizeof(const btCollisionObject*);
inline constexpr std::size_t kManifoldFieldsEnd = kManifoldPointCount + sizeof(int) + 2 * sizeof(btScalar) + 3 * sizeof(int);

static_assert(MANIFOLD_CACHE_SIZE == 4, "a manifold holds four points");
static_assert(sizeof(btPersistentManifold) == alignUp(kManifoldFieldsEnd, alignof(btPersistentManifold)),
              "btPersistentManifold's fields changed: check the places in BulletLayout.h");
static_assert(kPointDistance < sizeof(btManifoldPoint) && kPointImpulse < sizeof(btManifoldPoint));
static_assert(CollisionObjectFields::broadphaseHandle() < sizeof(btCollisionObject) &&
              CollisionObjectFields::activationState() < sizeof(btCollisionObject));

/// What a step's loops over bodies read first: the world's handle and the activation state.
inline void prefetchActivation(const btCollisionObject& object) {
    prefetch(&object, CollisionObjectFields::broadphaseHandle());
    prefetch(&object, CollisionObjectFields::activationState());
}

/// The world transform, which write-back reads.
inline void prefetchPose(const btCollisionObject& object) { prefetchRange(&object.getWorldTransform(), sizeof(btTransform)); }

/// The velocities, which the forces' loop reads and writes.
inline void prefetchVelocities(const btRigidBody& body) {
    prefetch(&body.getLinearVelocity());
    prefetch(&body.getAngularVelocity());
}

/// What the contacts' reader looks at in each manifold: the first point's distance and impulse,
/// the bodies and the point count.
inline void prefetchManifold(const btPersistentManifold& manifold) {
    prefetch(&manifold, kManifoldPoints + kPointDistance);
    prefetch(&manifold, kManifoldPoints + kPointImpulse);
    prefetch(&manifold, kManifoldBodies);
    prefetch(&manifold, kManifoldPointCount);
}

/// Every broadphase proxy is a tree's (LayeredBroadphase makes no other kind), holding its leaf,
/// whose box a move compares and a sweep reads: the proxy first, then (once the proxy is in)
/// its leaf. They test nothing: GCC drops a call whose only effect is a fetch behind a test.
static_assert(std::is_base_of_v<btBroadphaseProxy, btDbvtProxy>);
static_assert(offsetof(btDbvtNode, volume) == 0, "a tree node starts with its box");

inline void prefetchProxy(const btBroadphaseProxy& proxy) { prefetchRange(&proxy, sizeof(btDbvtProxy)); }

inline void prefetchLeaf(const btBroadphaseProxy& proxy) {
    prefetchRange(static_cast<const btDbvtProxy&>(proxy).leaf, sizeof(btDbvtVolume));
}

}  // namespace bulletLayout
