#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/ShapeSweep.h"

class EventBus;
class Time;
class SceneObject;
class Collider;
class RigidBody;
class BulletWorld;

/// A layer mask with every layer.
inline constexpr int kAllLayers = ~0;
/// The layer that ray casts skip unless asked for it.
inline constexpr int kIgnoreRaycastLayer = 2;
/// The ray casts' default mask: every layer but `kIgnoreRaycastLayer`.
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

/// The first collider a ray meets.
struct RayHit {
    Collider* collider = nullptr;
    /// The object of the collider's rigid body, or the collider's own object without one.
    SceneObject* object = nullptr;
    Vec3 point;
    /// Outward surface normal at `point`, unit length.
    Vec3 normal;
    /// From the ray's origin to `point`.
    float distance = 0;
};

/// Where a swept capsule first touches a solid collider.
struct SweepHit {
    Collider* collider = nullptr;
    /// On the collider's surface.
    Vec3 point;
    /// Unit, from the collider towards the capsule.
    Vec3 normal;
    /// How far the capsule moved before touching.
    float distance = 0;
};

/// A solid collider near a capsule, with how far apart they are.
struct CapsuleContact {
    Collider* collider = nullptr;
    Separation separation;
};

/// The physics of the current scene, over Bullet: colliders and rigid bodies register
/// themselves; the engine steps it in fixed steps of scaled time and delivers trigger and
/// collision hooks after each step. The layer-collision table and the query settings are
/// process-wide: `clear()` keeps them.
///
/// Per step: every body and collider is brought up to date from its object (moves by code,
/// switching on and off, activation, field changes), the simulation advances, dynamic bodies'
/// poses are written back to their objects, then the hooks run in a fixed order: trigger exits,
/// trigger enters, collisions, each sorted by the colliders' registration order. A hook may
/// change anything; its changes are picked up by the next step, except that a collider it
/// switches off (or whose object it deactivates) gets no further enter or collision hooks from
/// the same step, and those contacts end without exit hooks.
///
/// Queries see colliders as brought up to date at the first query or step of the current
/// frame; after moving objects by code, `syncTransforms()` makes later queries of the same frame
/// see the moves. Queries use exact geometry (not Bullet's ray narrowphase), with candidates
/// from Bullet's bounding-volume tree. Layers of a mask are bits: layer n is `1 << n`; a
/// collider's layer is its own object's.
class PhysicsWorld : public EngineSystem {
public:
    /// Made once by the engine as its first system; lives for the whole run. Reads the frame
    /// count from `time` and writes diagnostics to `events`.
    PhysicsWorld(const Time& time, EventBus& events);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One fixed step of `dt` seconds, then trigger and collision hooks. Called by the engine.
    void step(float dt);
    /// Forgets every body and collider of the scene being replaced. Called by the engine.
    void clear();

    /// The engine's fixed step: `step(dt)`.
    void fixedStep(Scene&, float dt) override { step(dt); }
    /// The engine's scene replacement: `clear()`.
    void sceneReplaced() override { clear(); }

    /// The first collider along the ray within `maxDistance` on a layer of `layerMask`.
    /// A ray starting inside a collider does not hit that collider.
    std::optional<RayHit> raycast(const Ray& ray, float maxDistance, int layerMask = kDefaultRaycastLayers);
    /// Whether any collider on a layer of `layerMask` touches the sphere.
    bool checkSphere(Vec3 centre, float radius, int layerMask = kAllLayers);
    /// Every collider on a layer of `layerMask` (all layers by default) touching the sphere, in
    /// registration order: the order in which the colliders' creation hooks ran, which for a
    /// loaded level is scene order. Each collider of a body is listed on its own.
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, int layerMask = kAllLayers);
    /// What a character moving along `direction` first runs into within `maxDistance`: solid
    /// colliders on a layer of `layerMask`, static or kinematic. Triggers, the colliders of
    /// dynamic bodies (which characters push instead) and the colliders of `ignore` and its
    /// descendants are skipped. Exact geometry (boxes unrounded), to `kSweepTolerance`.
    std::optional<SweepHit> sweepCapsule(const Capsule& capsule, Vec3 direction, float maxDistance,
                                         int layerMask = kAllLayers, const SceneObject* ignore = nullptr);
    /// The colliders `sweepCapsule` would see that lie within `reach` of the capsule (or
    /// overlap it), in registration order; cores that cross are left out.
    std::vector<CapsuleContact> capsuleContacts(const Capsule& capsule, float reach, int layerMask = kAllLayers,
                                                const SceneObject* ignore = nullptr);
    /// Brings every collider and body up to date with its object now (for queries).
    void syncTransforms();

    /// Whether objects on layers `a` and `b` (0..31) collide and report triggers; every pair
    /// does at first. A layer outside 0..31 is reported and changes nothing.
    void setLayersCollide(int a, int b, bool collide);
    /// False for a layer outside 0..31.
    bool layersCollide(int a, int b) const;
    /// Whether queries hit trigger volumes (a project setting; default: they do not).
    void setQueriesHitTriggers(bool hit);
    /// The project setting above.
    bool queriesHitTriggers() const;
    /// Gravity in m/s², (0, -9.81, 0) by default.
    void setGravity(Vec3 gravity);
    /// The current gravity.
    Vec3 gravity() const;

    /// Centre of the world bounds of the object's own switched-on colliders, from its current
    /// transform: its solid colliders if it has any, else its triggers; nullopt without any.
    std::optional<Vec3> boundsCentre(const SceneObject& object) const;

    /// Called by colliders and bodies from their creation hook and destructor.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    /// Called by rigid bodies from their creation hook and destructor.
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);

    /// Colliders taking part in contacts and queries now (for tests and diagnostics).
    std::size_t activeColliderCount() const;
    /// What is inconsistent in the physics layer's own books (its counts of what is in Bullet's
    /// world, its lists of moving colliders and of bodies' children); empty when sound. For tests.
    std::vector<std::string> invariantProblems() const;

private:
    std::unique_ptr<BulletWorld> bullet_;
};
