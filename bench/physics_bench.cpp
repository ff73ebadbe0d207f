// The physics layer beside the same work done on Bullet directly, in the same binary:
// ray casts, sphere checks and overlap queries against 100, 10 000 and 100 000 unit boxes, and
// a physics step with 1 000 falling bodies. Both sides step their world before each batch of 64
// queries, as a game does between frames, so neither keeps query caches a game would lose.
//
//   EngineRaycast/N vs BulletRayTest/N          exact first hit vs Bullet's closest-hit rayTest
//   EngineCheckSphere/N vs BulletContactTest/N  any collider touching a sphere; both stop at the
//                                               first one found
//   EngineOverlapSphere/N vs BulletContactTestAll/N
//   EngineStep vs BulletStep                    a whole 100-step drop per iteration (the reset
//                                               untimed), so the figure is a steady mean per step

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "bench/BulletPeer.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

// Every query benchmark takes a box count, fetches the Layout cached for it and the engine or
// Bullet scene built from that Layout, then walks the same sample arrays by the same index, so
// iteration n asks both sides the same question. Layouts and scenes live in function-local maps
// until exit, and the query benchmarks of one side share one world per count. The two drop
// benchmarks build their own worlds instead, placing bodies with dropPosition and resetting them
// before each drop.
constexpr float kReach = 100;
constexpr float kSphereRadius = 1.5f;
constexpr int kSamples = 1024;
// One pass over the 1024 samples takes 16 world steps. The steps fall inside the timed loop, so
// each reported query time carries 1/64 of a step on both sides.
constexpr int kQueriesPerStep = 64;
constexpr float kStep = Engine::kPhysicsStep;

/// Unit boxes at a constant density (one per 64 cubic units), turned at random.
struct Layout {
    std::vector<PlacedBox> boxes;
    std::vector<Ray> rays;
    std::vector<Vec3> centres;
    float extent = 0;

    // Boxes, rays and centres all come from the one field object, and each ray takes its origin
    // before its direction. Keep this order when editing, since the samples may depend on it.
    explicit Layout(int count) {
        BoxField field(count, 7);
        extent = field.extent;
        boxes = field.boxes(count);
        for (int i = 0; i < kSamples; ++i) {
            Vec3 origin = field.inside();
            rays.push_back({origin, field.direction()});
            centres.push_back(field.inside());
        }
    }
};

// Built on first use and kept per count. The map holds pointers, so a returned reference stays
// valid when another count is added later.
const Layout& layout(int count) {
    static std::map<int, std::unique_ptr<Layout>> layouts;
    auto& slot = layouts[count];
    if (!slot) slot = std::make_unique<Layout>(count);
    return *slot;
}

/// An engine whose scene holds the layout's boxes as static colliders.
struct EngineScene {
    Engine engine;
    explicit EngineScene(const Layout& l) {
        engine.activate([&](Scene& scene) {
            for (const PlacedBox& b : l.boxes) {
                SceneObject& o = scene.createObject("Box");
                o.setPosition(b.position);
                o.setRotation(b.rotation);
                o.add<BoxCollider>();
            }
        });
        // Past the first steps, which build the broadphase: a game queries a settled world.
        for (int i = 0; i < 3; ++i) engine.physics().step(Engine::kPhysicsStep);
    }
};

// The benchmark library may call a benchmark function several times while it settles on an
// iteration count; the cache keeps those calls from rebuilding up to 100 000 objects. Callers
// fetch the scene before their timed loop, so construction is not measured.
EngineScene& engineScene(int count) {
    static std::map<int, std::unique_ptr<EngineScene>> scenes;
    auto& slot = scenes[count];
    if (!slot) slot = std::make_unique<EngineScene>(layout(count));
    return *slot;
}


/// The same boxes in a plain Bullet collision world.
struct BulletScene {
    StaticBoxWorld boxes;
    // Bound to a member of boxes, so boxes has to stay declared first.
    btDiscreteDynamicsWorld& world = boxes.world;
    btSphereShape probeShape{kSphereRadius};
    // Never added to the world: it is only handed to contactTest, so stepping doesn't move it and
    // no box collides with it.
    btCollisionObject probe;

    explicit BulletScene(const Layout& l) : boxes(l.boxes) {
        // With 0 as the maximum of substeps, Bullet advances once by exactly the time passed in,
        // instead of saving it up and running fixed substeps. Each call here is therefore one
        // step, like one step call on the engine.
        for (int i = 0; i < 3; ++i) world.stepSimulation(Engine::kPhysicsStep, 0, Engine::kPhysicsStep);
        probe.setCollisionShape(&probeShape);
    }
};

BulletScene& bulletScene(int count) {
    static std::map<int, std::unique_ptr<BulletScene>> scenes;
    auto& slot = scenes[count];
    if (!slot) slot = std::make_unique<BulletScene>(layout(count));
    return *slot;
}

void EngineRaycast(benchmark::State& state) {
    const Layout& l = layout(static_cast<int>(state.range(0)));
    PhysicsWorld& physics = engineScene(static_cast<int>(state.range(0))).engine.physics();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        if (i % kQueriesPerStep == 0) physics.step(kStep);
        auto hit = physics.raycast(l.rays[i++ % kSamples], kReach, kAllLayers);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    // Share of rays that hit something. The Bullet twin reports the same counter, so a gap between
    // the two shows that they are not answering alike.
    state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BulletRayTest(benchmark::State& state) {
    const Layout& l = layout(static_cast<int>(state.range(0)));
    BulletScene& scene = bulletScene(static_cast<int>(state.range(0)));
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        if (i % kQueriesPerStep == 0) scene.world.stepSimulation(kStep, 0, kStep);
        const Ray& ray = l.rays[i++ % kSamples];
        // Bullet takes a segment rather than a direction and a length, so the end point is
        // computed here, inside the timed part.
        btVector3 from = bt(ray.origin), to = bt(ray.origin + ray.direction * kReach);
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        scene.world.rayTest(from, to, result);
        hits += result.hasHit();
        benchmark::DoNotOptimize(result.m_closestHitFraction);
    }
    state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void EngineCheckSphere(benchmark::State& state) {
    const Layout& l = layout(static_cast<int>(state.range(0)));
    PhysicsWorld& physics = engineScene(static_cast<int>(state.range(0))).engine.physics();
    std::size_t i = 0;
    for (auto _ : state) {
        if (i % kQueriesPerStep == 0) physics.step(kStep);
        benchmark::DoNotOptimize(physics.checkSphere(l.centres[i++ % kSamples], kSphereRadius));
    }
}

void BulletContactTest(benchmark::State& state) {
    const Layout& l = layout(static_cast<int>(state.range(0)));
    BulletScene& scene = bulletScene(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        if (i % kQueriesPerStep == 0) scene.world.stepSimulation(kStep, 0, kStep);
        // contactTest works out the probe's bounds from this transform at the time of the call, so
        // moving the probe needs no other update.
        scene.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(l.centres[i++ % kSamples])));
        // Made anew for each query, so a touch found at one centre can't carry over to the next.
        AnyTouch result;
        scene.world.contactTest(&scene.probe, result);
        benchmark::DoNotOptimize(result.touched);
    }
}

void EngineOverlapSphere(benchmark::State& state) {
    const Layout& l = layout(static_cast<int>(state.range(0)));
    PhysicsWorld& physics = engineScene(static_cast<int>(state.range(0))).engine.physics();
    std::size_t i = 0;
    for (auto _ : state) {
        if (i % kQueriesPerStep == 0) physics.step(kStep);
        benchmark::DoNotOptimize(physics.overlapSphere(l.centres[i++ % kSamples], kSphereRadius));
    }
}

void BulletContactTestAll(benchmark::State& state) {
    const Layout& l = layout(static_cast<int>(state.range(0)));
    BulletScene& scene = bulletScene(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        if (i % kQueriesPerStep == 0) scene.world.stepSimulation(kStep, 0, kStep);
        scene.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(l.centres[i++ % kSamples])));
        AllTouching result(scene.probe);
        scene.world.contactTest(&scene.probe, result);
        // Bullet reports contact points, so one box can turn up several times. unique drops only
        // adjacent repeats, hence the sort: A, B, A becomes A, A, B and then A, B. Both steps are
        // timed as part of producing the list.
        std::sort(result.found.begin(), result.found.end());
        result.found.erase(std::unique(result.found.begin(), result.found.end()), result.found.end());
        benchmark::DoNotOptimize(result.found);
    }
}

// --- A step with 1 000 falling bodies --------------------------------------------------------

constexpr int kFallingBodies = 1000;
constexpr int kStepsPerDrop = 100;

Vec3 dropPosition(int i) { return {(i % 10) * 2.0f - 9, 2 + (i / 100) * 1.5f, ((i / 10) % 10) * 2.0f - 9}; }

void EngineStep(benchmark::State& state) {
    Engine engine;
    std::vector<SceneObject*> bodies;
    engine.activate([&](Scene& scene) {
        SceneObject& floor = scene.createObject("Floor");
        floor.setPosition({0, -0.5f, 0});
        floor.add<BoxCollider>().setSize({60, 1, 60});
        for (int i = 0; i < kFallingBodies; ++i) {
            SceneObject& o = scene.createObject("Body");
            o.setPosition(dropPosition(i));
            o.add<RigidBody>();
            o.add<BoxCollider>();
            bodies.push_back(&o);
        }
    });
    PhysicsWorld& physics = engine.physics();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kFallingBodies; ++i) {
            bodies[i]->setPosition(dropPosition(i));
            bodies[i]->setRotation(Quat::identity());
            auto& body = bodies[i]->get<RigidBody>();
            // Without clearing both velocities, a drop would begin with the motion left from the
            // one before, and iterations would differ.
            body.setVelocity({});
            body.setAngularVelocity({});
        }
        state.ResumeTiming();
        for (int s = 0; s < kStepsPerDrop; ++s) physics.step(kStep);
    }
    // An item is one step, so items per second reads as steps per second, while the time shown is
    // for a whole drop of 100 steps.
    state.SetItemsProcessed(state.iterations() * kStepsPerDrop);
}

void BulletStep(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity({0, -9.81f, 0});
    // Bullet takes half extents: these are the 60 x 1 x 60 floor and the unit boxes of EngineStep.
    btBoxShape floorShape(btVector3(30, 0.5f, 30)), boxShape(btVector3(0.5f, 0.5f, 0.5f));
    // The engine's materials, so both simulate the same motion.
    btRigidBody floor(0, nullptr, &floorShape);
    floor.setWorldTransform(bt({0, -0.5f, 0}, Quat::identity()));
    floor.setFriction(0.6f);
    world.addRigidBody(&floor);
    btVector3 inertia;
    boxShape.calculateLocalInertia(1, inertia);
    // Each body keeps a raw pointer to its motion state, so the states are declared first and
    // destroyed after the bodies.
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < kFallingBodies; ++i) {
        states.push_back(std::make_unique<btDefaultMotionState>(bt(dropPosition(i), Quat::identity())));
        bodies.push_back(std::make_unique<btRigidBody>(1, states.back().get(), &boxShape, inertia));
        bodies.back()->setFriction(0.6f);
        bodies.back()->setDamping(0, 0.05f);
        world.addRigidBody(bodies.back().get());
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kFallingBodies; ++i) {
            btTransform at = bt(dropPosition(i), Quat::identity());
            bodies[i]->setWorldTransform(at);
            // The motion state holds its own copy of the pose, so it is reset along with the body.
            states[i]->setWorldTransform(at);
            bodies[i]->setLinearVelocity({0, 0, 0});
            bodies[i]->setAngularVelocity({0, 0, 0});
            // Bullet puts resting bodies to sleep, and setting a transform or velocity doesn't
            // wake them. This wakes the body and restarts its sleep timer, so every drop simulates
            // all 1000.
            bodies[i]->activate(true);
        }
        state.ResumeTiming();
        for (int s = 0; s < kStepsPerDrop; ++s) world.stepSimulation(kStep, 0, kStep);
    }
    state.SetItemsProcessed(state.iterations() * kStepsPerDrop);
    // The bodies are declared after the world and so destroyed before it; removing them first
    // keeps the world from holding pointers to dead objects.
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(&floor);
}


// The added statistic is worked out across repetitions, so it appears only when the benchmark is
// run with more than one.
void counts(benchmark::internal::Benchmark* b) { b->Arg(100)->Arg(10000)->Arg(100000)->ComputeStatistics("min", fastest); }

}  // namespace

BENCHMARK(EngineRaycast)->Apply(counts);
BENCHMARK(BulletRayTest)->Apply(counts);
BENCHMARK(EngineCheckSphere)->Apply(counts);
BENCHMARK(BulletContactTest)->Apply(counts);
BENCHMARK(EngineOverlapSphere)->Apply(counts);
BENCHMARK(BulletContactTestAll)->Apply(counts);
BENCHMARK(EngineStep)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BulletStep)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

BENCHMARK_MAIN();
