// The character controller beside plain Bullet capsule sweeps, in the same binary, on the
// largest bundled level (the one with the most colliders), with 100 characters:
//
//   CharactersWalking      100 walking characters for 60 s of game time in whole engine frames
//                          (one physics step each); the counter is the cost of one step
//   CharacterMotion        the motion system's step alone (states, then every motor's sweeps),
//                          per step, the characters walking as above
//   BulletCapsuleSweeps    the same level's boxes in a plain Bullet collision world and 100
//                          capsules, each swept once per step along its walk with Bullet's own
//                          convex sweep and moved to the hit (no sliding, no steps, no ground)
//
// A character's move takes several exact sweeps (out of overlaps, along, sliding, stepping,
// down to the ground); Bullet's figure is one sweep a character.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/BulletPeer.h"
#include "engine/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/EngineComponents.h"
#include "engine/motion/CharacterInput.h"
#include "engine/motion/CharacterMotor.h"
#include "engine/motion/MotionSystem.h"
#include "engine/motion/MovementController.h"
#include "engine/motion/WalkingState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/GameComponents.h"

namespace {

constexpr int kCharacters = 100;
constexpr int kSteps = 3000;  // 60 s of game time
constexpr float kStep = Engine::kPhysicsStep;
constexpr float kSpeed = 4;
constexpr int kTurnEvery = 100;  // steps between new directions

/// The bundled level with the most colliders, and where characters may stand in it.
struct Level {
    ComponentRegistry registry;
    std::shared_ptr<ContentLibrary> library;
    int index = -1;
    std::vector<Vec3> starts;

    Level() {
        registerEngineComponents(registry);
        registerGameComponents(registry);
        library = ContentLibrary::load(HOLDPOINT_CONTENT_DIR, registry);
        Engine engine;
        library->installInto(engine);
        std::size_t most = 0;
        for (int i = 2; i < library->sceneCount(); ++i) {
            engine.activate(i);
            std::size_t count = 0;
            for (const SceneObject* o : engine.scene().objectsInOrder()) count += o->all<Collider>().size();
            if (count > most) most = count, index = i;
        }
        engine.activate(index);
        // Start points on a grid around the player, each with room for a capsule.
        Vec3 centre = engine.scene().require("Player").position();
        PhysicsWorld& physics = engine.physics();
        for (int i = 0; static_cast<int>(starts.size()) < kCharacters && i < 4000; ++i) {
            Vec3 at = centre + Vec3{static_cast<float>(i % 40 - 20) * 0.6f, 0.5f, static_cast<float>(i / 40) * 0.6f - 6};
            Capsule c{at - Vec3{0, 0.5f, 0}, at + Vec3{0, 0.5f, 0}, 0.55f};
            if (physics.capsuleContacts(c, 0.05f).empty()) starts.push_back(at);
        }
    }
};

const Level& level() {
    static const Level instance;
    return instance;
}

Vec3 heading(std::mt19937& random) {
    float angle = std::uniform_real_distribution<float>(0, 6.2831853f)(random);
    return {std::cos(angle), 0, std::sin(angle)};
}

/// The level with 100 walking characters added, each steered by its own input.
struct Crowd {
    Engine engine;
    std::vector<CharacterInput*> inputs;
    std::mt19937 random{11};

    Crowd() {
        const Level& l = level();
        l.library->installInto(engine);
        engine.activate(l.index);
        for (std::size_t i = 0; i < l.starts.size(); ++i) {
            SceneObject& o = engine.scene().createObject("Walker " + std::to_string(i));
            o.setPosition(l.starts[i]);
            o.add<CapsuleCollider>();
            o.add<CharacterMotor>();
            o.add<MovementController>();
            auto& input = o.add<CharacterInput>();
            input.player = false;
            o.add<WalkingState>().speed = kSpeed;
            inputs.push_back(&input);
        }
        engine.frame(kStep);  // controllers start
    }
    void steer() {
        for (CharacterInput* in : inputs) {
            Vec3 d = heading(random);
            in->actions.moveX = d.x;
            in->actions.moveY = d.z;
        }
    }
};

void CharactersWalking(benchmark::State& state) {
    double steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto crowd = std::make_unique<Crowd>();
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) {
            if (s % kTurnEvery == 0) crowd->steer();
            crowd->engine.frame(kStep);
        }
        steps += kSteps;
        state.PauseTiming();
        crowd.reset();
        state.ResumeTiming();
    }
    state.counters["seconds_per_step"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(CharactersWalking)->Unit(benchmark::kMillisecond)->Iterations(2);

void CharacterMotion(benchmark::State& state) {
    Crowd crowd;
    MotionSystem& motion = crowd.engine.motion();
    int step = 0;
    for (auto _ : state) {
        if (step++ % kTurnEvery == 0) crowd.steer();
        auto start = std::chrono::steady_clock::now();
        motion.fixedStep(crowd.engine.scene(), kStep);
        auto end = std::chrono::steady_clock::now();
        // The rest of the frame, untimed: physics sees the moves, queries the next frame.
        crowd.engine.physics().fixedStep(crowd.engine.scene(), kStep);
        crowd.engine.time().beginFrame(0);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["characters"] = static_cast<double>(crowd.inputs.size());
}
BENCHMARK(CharacterMotion)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kSteps);


/// The level's solid boxes in a plain Bullet collision world, and 100 capsules in it.
struct BulletCrowd {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    btCapsuleShape capsule{0.5f, 1.0f};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btTransform> characters;
    std::vector<btVector3> headings;
    std::mt19937 random{11};

    BulletCrowd() {
        const Level& l = level();
        Engine engine;
        l.library->installInto(engine);
        engine.activate(l.index);
        for (const SceneObject* o : engine.scene().objectsInOrder()) {
            if (!o->activeInHierarchy()) continue;
            for (const BoxCollider* box : o->all<BoxCollider>()) {
                if (box->isTrigger()) continue;
                const RigidBody* body = box->attachedBody();
                if (body && !body->isKinematic()) continue;
                Vec3 scale = o->worldScale();
                Vec3 half{std::fabs(box->size().x * scale.x) / 2, std::fabs(box->size().y * scale.y) / 2, std::fabs(box->size().z * scale.z) / 2};
                Quat r = o->rotation();
                Vec3 centre = o->position() + r * scaled(box->center(), scale);
                auto shape = std::make_unique<btBoxShape>(bt(half));
                auto object = std::make_unique<btCollisionObject>();
                object->setCollisionShape(shape.get());
                object->setWorldTransform(btTransform(btQuaternion(r.x, r.y, r.z, r.w), bt(centre)));
                world.addCollisionObject(object.get());
                shapes.push_back(std::move(shape));
                objects.push_back(std::move(object));
            }
        }
        world.updateAabbs();
        for (Vec3 at : l.starts) characters.emplace_back(btQuaternion::getIdentity(), bt(at));
        headings.resize(characters.size());
    }
    ~BulletCrowd() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void steer() {
        for (btVector3& h : headings) h = bt(heading(random) * (kSpeed * kStep));
    }
};

void BulletCapsuleSweeps(benchmark::State& state) {
    BulletCrowd crowd;
    int step = 0;
    for (auto _ : state) {
        if (step++ % kTurnEvery == 0) crowd.steer();
        for (std::size_t i = 0; i < crowd.characters.size(); ++i) {
            btTransform from = crowd.characters[i];
            btTransform to(from.getBasis(), from.getOrigin() + crowd.headings[i]);
            btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
            crowd.world.convexSweepTest(&crowd.capsule, from, to, result);
            float t = result.hasHit() ? result.m_closestHitFraction : 1.0f;
            crowd.characters[i].setOrigin(from.getOrigin().lerp(to.getOrigin(), t));
        }
    }
    state.counters["characters"] = static_cast<double>(crowd.characters.size());
}
BENCHMARK(BulletCapsuleSweeps)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

}  // namespace

BENCHMARK_MAIN();
