#pragma once

// What the benchmarks that set the engine beside raw Bullet share: conversions, the contact
// callbacks that answer the engine's sphere queries, a world of static boxes, and the statistic
// they report.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Math.h"

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btTransform bt(Vec3 p, Quat q) { return btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(p)); }

/// Bullet's answer to "does anything touch this sphere": stops at the first touch, as the
/// engine's sphere check does.
struct AnyTouch : btCollisionWorld::ContactResultCallback {
    bool touched = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return !touched && ContactResultCallback::needsCollision(proxy); }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int, int) override {
        if (p.getDistance() <= 0) touched = true;
        return 0;
    }
};

/// Every object touching the probe, as the engine's overlap query lists them (with repeats:
/// sort and make unique before counting).
struct AllTouching : btCollisionWorld::ContactResultCallback {
    explicit AllTouching(const btCollisionObject& probe) : probe_(&probe) {}
    std::vector<const btCollisionObject*> found;
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int, const btCollisionObjectWrapper* b, int, int) override {
        const btCollisionObject* other = a->getCollisionObject() == probe_ ? b->getCollisionObject() : a->getCollisionObject();
        if (p.getDistance() <= 0) found.push_back(other);
        return 0;
    }

private:
    const btCollisionObject* probe_;
};

/// A unit box placed in a field.
struct PlacedBox {
    Vec3 position;
    Quat rotation;
};

/// Seeded points and directions inside the cube of a field of `count` unit boxes at one per 64
/// cubic units, and the boxes themselves, turned at random.
struct BoxField {
    BoxField(int count, std::uint32_t seed)
        : random(seed), extent(2 * std::cbrt(static_cast<float>(count))), coordinate(-extent, extent) {}
    std::mt19937 random;
    float extent;
    std::uniform_real_distribution<float> coordinate, unit{-1, 1}, angle{0, 360};

    Vec3 inside() { return {coordinate(random), coordinate(random), coordinate(random)}; }
    Vec3 direction() {
        for (;;) {
            Vec3 v{unit(random), unit(random), unit(random)};
            if (float len = length(v); len > 0.1f && len <= 1) return v / len;
        }
    }
    std::vector<PlacedBox> boxes(int count) {
        std::vector<PlacedBox> placed;
        for (int i = 0; i < count; ++i) {
            Vec3 at = inside();
            placed.push_back({at, Quat::angleAxis(angle(random), direction())});
        }
        return placed;
    }
};

/// A raw Bullet world holding static unit boxes, as a game on Bullet would keep them: one shared
/// box shape, each object static and resting, resting objects' boxes not refreshed each step.
struct StaticBoxWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // One shape for every box, as the engine shares one among colliders of the same size.
    btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit StaticBoxWorld(const std::vector<PlacedBox>& boxes) {
        world.setForceUpdateAllAabbs(false);
        for (const PlacedBox& b : boxes) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&shape);
            o->setWorldTransform(bt(b.position, b.rotation));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->forceActivationState(ISLAND_SLEEPING);  // static objects rest, as the engine's do
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }
    }
    ~StaticBoxWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    StaticBoxWorld(const StaticBoxWorld&) = delete;
    StaticBoxWorld& operator=(const StaticBoxWorld&) = delete;
};

/// The fastest repetition: the figure least disturbed by whatever else the machine is doing.
inline double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
