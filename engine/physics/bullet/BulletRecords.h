#pragma once

// Internal to engine/physics: Bullet's types appear only in engine/physics/bullet/. Game code
// includes PhysicsWorld.h and the component headers instead.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsLinks.h"
#include "engine/physics/ShapeQueries.h"

class Collider;
class RigidBody;
class SceneObject;
struct BodyRecord;
struct ColliderRecord;

/// Masses below this are raised to it (and reported).
inline constexpr float kMinimumMass = 1e-7f;

inline btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btTransform toBullet(const Placement& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), toBullet(p.position));
}
inline Placement fromBullet(const btTransform& t) {
    btQuaternion q = t.getRotation();
    return {fromBullet(t.getOrigin()), {q.x(), q.y(), q.z(), q.w()}};
}

/// What the broadphase filter, the contact reader and the queries learn from a Bullet object.
struct ProxyInfo {
    BodyRecord* body = nullptr;          ///< set on a body's own object
    ColliderRecord* collider = nullptr;  ///< set on a collider's own object
    const void* owner = nullptr;         ///< the body this belongs to; nullptr when static
    int layer = 0;
    bool trigger = false;
    bool moving = false;   ///< a body of any kind, a body's trigger or a character body
    bool dynamic = false;  ///< the shape of a non-kinematic body
    bool moved = false;    ///< a static object code has moved: its leaf stays among the moving ones
    int tree = -1;  ///< the broadphase's tree of its proxy (LayeredBroadphase), set when that is made
    int place = -1;  ///< in the world's full order of objects (ObjectOrder), -1 when out
};

/// The physics side of one Collider.
struct ColliderRecord final : ColliderLink {
    // What each step reads (write-back, notes, contacts) comes first, to share a cache line.
    Collider* collider = nullptr;
    const SceneObject* own = nullptr;  ///< the collider's object
    std::uint64_t stamp = 0;
    BodyRecord* body = nullptr;
    std::uint32_t serial = 0;
    int layer = 0;
    int childIndex = -1;  ///< in the body's compound shape; -1 when on its own object
    bool alive = true;
    bool noted = false;         ///< in `changes` already
    bool ownerKnown = false;    ///< `body` is its owner as last worked out, its object having no parent
    // As last taken from the component.
    bool active = false;  ///< switched on, object active
    bool trigger = false;
    bool character = false;
    std::vector<ColliderRecord*>* changes = nullptr;  ///< where `changed` notes it
    ColliderShape applied;
    Vec3 appliedScale;
    float friction = 0.6f, restitution = 0;
    std::string problem;  ///< why the geometry is invalid, as reported

    std::optional<ShapeGeometry> geometry;
    std::shared_ptr<btCollisionShape> shape;  ///< shared with colliders of the same geometry
    Placement placement;  ///< world placement of the collider's frame
    Placement relative;   ///< placement in its body's object frame
    std::unique_ptr<btCollisionObject> object;
    ProxyInfo proxy;

    bool inWorld() const { return childIndex >= 0 || object != nullptr; }
    bool solidChild() const { return childIndex >= 0; }
    bool simulated() const override { return alive && inWorld(); }
    void changed() override;
};

/// The physics side of one RigidBody.
struct BodyRecord final : BodyLink {
    // What each step reads (sync, forces, write-back) comes first, to share few cache lines.
    RigidBody* component = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::uint64_t stamp = 0;
    int depth = 0;
    int layer = 0;
    float mass = 1;
    float linearDamping = 0, angularDamping = 0.05f;
    bool alive = true;
    bool objectNoted = true;  ///< its object changed since the last sync (see `objectChanged`)
    bool settingsNoted = true;  ///< its component's settings changed since the last sync
    bool active = false;  ///< its object is active
    bool dirty = true;    ///< shape, mass or kind must be rebuilt
    bool poseDirty = true;
    bool moved = false;   ///< written back since its colliders' placements were brought up to it
    bool direct = false;  ///< simulates its only collider's shape, without the compound
    bool kinematic = false;
    bool gravity = true;
    bool freezeRotation = false;
    std::optional<Vec3> explicitCenter;
    Vec3 centerOffset;  ///< centre of mass from the object's origin, object's rotated frame, world units
    Vec3 preStepVelocity, preStepAngular;
    std::vector<ColliderRecord*> solids;  ///< compound children, in child order
    int riders = 0;                       ///< colliders of this body on Bullet objects of their own (triggers)

    std::uint32_t serial = 0;
    float friction = 0.6f, restitution = 0;  ///< of its first collider, as built
    Vec3 appliedScale;
    Vec3 keptVelocity, keptAngular;  ///< while out of the simulation; it starts with them again
    Placement written;               ///< its object's pose as the last write-back set it
    float radius = 0;                ///< how far its shapes reach from its centre of mass
    std::unique_ptr<btCompoundShape> compound;  ///< made when the body is first built
    std::unique_ptr<btCollisionShape> shifted;  ///< its one hull moved to the centre of mass, simulated in place of the compound
    ProxyInfo proxy;

    bool inWorld() const { return body != nullptr && body->isInWorld(); }
    /// Brings its colliders' placements to the pose the last write-back gave it (when `moved`).
    void catchUp();

    Vec3 velocity() const override;
    void setVelocity(Vec3 v) override;
    Vec3 angularVelocity() const override;
    void setAngularVelocity(Vec3 w) override;
    std::optional<Vec3> automaticCenterOfMass() const override;
    bool sleeping() const override;
    void wake() override;
    void objectChanged() override { objectNoted = true; }
    void settingsChanged() override { settingsNoted = true; }
};

/// The proxy information a Bullet object carries; nullptr for none.
inline const ProxyInfo* infoOf(const btCollisionObject* object) {
    return object ? static_cast<const ProxyInfo*>(object->getUserPointer()) : nullptr;
}
/// The collider of a contact point's side: a standalone collider, or the compound child.
ColliderRecord* colliderOf(const ProxyInfo& info, int childIndex);
/// The object that stands for the collider in hits and collisions: its body's, or its own.
SceneObject& ownerObject(const ColliderRecord& record);
