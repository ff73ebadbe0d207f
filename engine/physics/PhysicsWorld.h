#pragma once

#include <optional>

#include "engine/core/Math.h"

class Engine;
class SceneObject;

/// The physics of the current scene (placeholder until the physics layer lands).
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
    /// One fixed step of `dt` seconds, then trigger and collision hooks.
    void step(float dt);
    /// Forgets every body and collider of the scene being replaced.
    void clear();
    /// Centre of the world bounds of the object's enabled colliders; nullopt without any.
    std::optional<Vec3> boundsCentre(const SceneObject& object) const;

private:
    Engine& engine_;
};
