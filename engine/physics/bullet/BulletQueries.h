#pragma once

// Internal to engine/physics (see BulletRecords.h).

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/BulletState.h"

/// The world's queries: candidates from Bullet's bounding-volume trees, exact geometry from
/// ShapeQueries (Bullet's own ray narrowphase is unreliable). They see the records as the last
/// sync left them: each query with valid arguments calls `prepare` first, which brings them up
/// to date. A character's sweeps belong here.
class BulletQueries {
public:
    BulletQueries(BulletState& state, std::function<void()> prepare) : state_(state), prepare_(std::move(prepare)) {}

    /// As `PhysicsWorld::raycast`.
    std::optional<RayHit> raycast(const Ray& ray, float maxDistance, int layerMask);
    /// As `PhysicsWorld::checkSphere`.
    bool checkSphere(Vec3 centre, float radius, int layerMask);
    /// As `PhysicsWorld::overlapSphere`.
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, int layerMask);
    /// As `PhysicsWorld::sweepCapsule`.
    std::optional<SweepHit> sweepCapsule(const Capsule& capsule, Vec3 direction, float maxDistance, int layerMask,
                                         const SceneObject* ignore);
    /// As `PhysicsWorld::capsuleContacts`.
    std::vector<CapsuleContact> capsuleContacts(const Capsule& capsule, float reach, int layerMask, const SceneObject* ignore);

private:
    bool queryable(const ColliderRecord& record, int layerMask) const;
    bool blocksCharacters(const ColliderRecord& record, int layerMask, const SceneObject* ignore) const;
    template <class Visit>
    void forEachSolidNear(Vec3 min, Vec3 max, int layerMask, const SceneObject* ignore, Visit&& visit);

    BulletState& state_;
    std::function<void()> prepare_;
    std::vector<std::pair<const btDbvtNode*, float>> rayStack_;
    std::vector<const ColliderRecord*> found_;
};
