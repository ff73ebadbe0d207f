#pragma once

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

/// Writes every trigger and collision hook its object receives into a shared list, as
/// "<object> enter|exit|hit <other collider's object>".
struct HookLog : Component {
    explicit HookLog(std::vector<std::string>& lines) : lines_(lines) {}
    void onTriggerEnter(Collider& other) override { lines_.push_back(object().name() + " enter " + other.object().name()); }
    void onTriggerExit(Collider& other) override { lines_.push_back(object().name() + " exit " + other.object().name()); }
    void onCollision(const Collision& c) override {
        lines_.push_back(object().name() + " hit " + c.collider->object().name());
        collisions.push_back(c);
    }
    std::vector<Collision> collisions;

private:
    std::vector<std::string>& lines_;
};

/// An engine with an empty scene and helpers that place boxes, bodies and triggers in it.
class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override { emptyScene(); }

    PhysicsWorld& physics() { return engine.physics(); }

    SceneObject& object(std::string name, Vec3 at, SceneObject* parent = nullptr) {
        SceneObject& o = scene().createObject(std::move(name), parent);
        o.setPosition(at);
        return o;
    }
    /// A static box collider on a new object.
    SceneObject& wall(std::string name, Vec3 at, Vec3 size = Vec3::one(), SceneObject* parent = nullptr) {
        SceneObject& o = object(std::move(name), at, parent);
        o.add<BoxCollider>().setSize(size);
        return o;
    }
    /// A dynamic box body on a new object.
    SceneObject& crate(std::string name, Vec3 at, Vec3 size = Vec3::one(), SceneObject* parent = nullptr) {
        SceneObject& o = object(std::move(name), at, parent);
        o.add<RigidBody>();
        o.add<BoxCollider>().setSize(size);
        return o;
    }
    /// A static trigger box on a new object.
    SceneObject& volume(std::string name, Vec3 at, Vec3 size = Vec3::one()) {
        SceneObject& o = object(std::move(name), at);
        auto& box = o.add<BoxCollider>();
        box.setSize(size);
        box.setTrigger(true);
        return o;
    }
    /// The floor: its top face at y = 0.
    SceneObject& floor() { return wall("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

    HookLog& logHooks(SceneObject& o) { return o.add<HookLog>(hooks); }

    std::optional<RayHit> castDown(Vec3 from, float reach = 100, int mask = kDefaultRaycastLayers) {
        return physics().raycast({from, {0, -1, 0}}, reach, mask);
    }

    std::vector<std::string> hooks;
};
