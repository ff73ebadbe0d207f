#pragma once

#include "engine/motion/CameraFollow.h"
#include "engine/motion/CharacterInput.h"
#include "engine/motion/CharacterMotor.h"
#include "engine/motion/MovementController.h"
#include "engine/motion/WalkingState.h"
#include "tests/engine/physics/PhysicsFixture.h"

/// A physics scene with a floor and helpers that make walking characters and drive the player's
/// controls.
class MotionFixture : public PhysicsFixture {
protected:
    /// A character standing at `feet`: a capsule 2 high and 0.5 in radius, with a motor, a
    /// controller whose reference is `reference` (none when null), the player's input and a
    /// walking state at `speed`.
    SceneObject& character(Vec3 feet, float speed = 4, SceneObject* reference = nullptr, std::string name = "Player") {
        SceneObject& o = object(std::move(name), feet + Vec3{0, 1, 0});
        auto& capsule = o.add<CapsuleCollider>();
        capsule.setRadius(0.5f);
        capsule.setHeight(2);
        o.add<CharacterMotor>();
        o.add<MovementController>().reference = reference;
        o.add<CharacterInput>();
        o.add<WalkingState>().speed = speed;
        return o;
    }
    static Vec3 feet(const SceneObject& o) { return o.position() - Vec3{0, 1, 0}; }
    CharacterMotor& motor(SceneObject& o) { return o.get<CharacterMotor>(); }

    InputActions& input() { return engine.playerInput(); }
    void hold(float x, float y) {
        input().moveX = x;
        input().moveY = y;
    }
    /// Runs frames of `delta` seconds until `seconds` of game time have passed.
    void run(double seconds, float delta) {
        double end = engine.time().scaledTime() + seconds - 1e-6;
        while (engine.time().scaledTime() < end) engine.frame(delta);
    }
};
