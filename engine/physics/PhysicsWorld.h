#pragma once

class Engine;

/// The physics of the current scene (placeholder until the physics layer lands).
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
    /// One fixed step of `dt` seconds, then trigger and collision hooks.
    void step(float dt);
    /// Forgets every body and collider of the scene being replaced.
    void clear();

private:
    Engine& engine_;
};
