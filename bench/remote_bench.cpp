// The remote opener:
//   RemoteFrame            one frame hook of the remote (two sphere checks, one overlap, the tag
//                          checks and the indicators) among 10 000 box colliders
//   BulletRemoteQueries    the same three queries made on Bullet directly: two filtered contact
//                          tests that stop at the first touch and one that collects every touch
//   RemotePausedByABox     ten minutes of pause next to a box (36 000 frames, one routine each),
//                          then resume: the heap bytes each pending routine costs and how many
//                          are left 5 s after resuming (the remote stays by the box)
// The setup also counts how often the engine's and Bullet's answers agree over the samples.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "bench/BulletPeer.h"
#include "engine/Engine.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/hazards/MovableObs.h"
#include "game/puzzles/Remot.h"

namespace {

constexpr int kColliders = 10000;
constexpr int kSamples = 1024;
constexpr int kReadyLayer = 9;
constexpr float kSight = 5, kReach = 1.5f;
constexpr float kFrame = 1.0f / 60.0f;

struct Box {
    Vec3 position;
    Quat rotation;
    int layer;
};

/// Unit boxes turned at random, one per 64 cubic metres; every tenth on the ready layer. None is
/// tagged, so the remote's frames start no routine and every frame costs the same.
struct Layout {
    std::vector<Box> boxes;
    std::vector<Vec3> remotes;

    Layout() {
        std::mt19937 random(12);
        const float extent = 2 * std::cbrt(static_cast<float>(kColliders));
        std::uniform_real_distribution<float> inside(-extent, extent), unit(-1, 1), angle(0, 360);
        for (int i = 0; i < kColliders; ++i) {
            Vec3 axis = normalized(Vec3{unit(random), unit(random), unit(random)} + Vec3{0, 0.01f, 0});
            boxes.push_back({{inside(random), inside(random), inside(random)}, Quat::angleAxis(angle(random), axis),
                             i % 10 == 0 ? kReadyLayer : 0});
        }
        for (int i = 0; i < kSamples; ++i) remotes.push_back({inside(random), inside(random), inside(random)});
    }
};

const Layout& layout() {
    static const Layout l;
    return l;
}

/// The engine side: the boxes, and a remote with its indicators.
struct RemoteLevel {
    Engine engine;
    SceneObject* remote = nullptr;
    Remot* opener = nullptr;

    RemoteLevel() {
        engine.activate([&](Scene& scene) {
            for (const Box& b : layout().boxes) {
                SceneObject& o = scene.createObject("Crate");
                o.setPosition(b.position);
                o.setRotation(b.rotation);
                o.setLayer(b.layer);
                o.add<BoxCollider>();
            }
            remote = &scene.createObject("Remote");
            opener = &remote->add<Remot>();
            opener->sightRange = kSight;
            opener->attackRange = kReach;
            opener->Box = opener->BoxOpen = 1 << kReadyLayer;
            opener->Animation1 = &scene.createObject("Sight", remote).add<Animator>();
            opener->Animation2 = &scene.createObject("Reach", remote).add<Animator>();
        });
        engine.frame(kFrame);
    }
};


/// The same boxes in a plain Bullet collision world, each in the filter group of its layer.
struct BulletLevel {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sightShape{kSight}, reachShape{kReach};
    btCollisionObject sight, reach;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    BulletLevel() {
        for (const Box& b : layout().boxes) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&shape);
            o->setWorldTransform(btTransform(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w), bt(b.position)));
            world.addCollisionObject(o.get(), 1 << b.layer, -1);
            objects.push_back(std::move(o));
        }
        world.updateAabbs();
        sight.setCollisionShape(&sightShape);
        reach.setCollisionShape(&reachShape);
    }
    ~BulletLevel() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    struct Answer {
        bool inSight, inReach;
        std::size_t touching;
    };
    Answer query(Vec3 at) {
        const btTransform place(btQuaternion::getIdentity(), bt(at));
        sight.setWorldTransform(place);
        reach.setWorldTransform(place);
        AnyTouch inSight, inReach;
        inSight.m_collisionFilterMask = inReach.m_collisionFilterMask = 1 << kReadyLayer;
        world.contactTest(&sight, inSight);
        world.contactTest(&reach, inReach);
        AllTouching touching(reach);
        world.contactTest(&reach, touching);
        std::sort(touching.found.begin(), touching.found.end());
        touching.found.erase(std::unique(touching.found.begin(), touching.found.end()), touching.found.end());
        return {inSight.touched, inReach.touched, touching.found.size()};
    }
};

RemoteLevel& remoteLevel() {
    static RemoteLevel level;
    return level;
}

BulletLevel& bulletLevel() {
    static BulletLevel level;
    return level;
}

/// Share of samples on which both answer all three queries alike, in percent.
double agreement() {
    RemoteLevel& engine = remoteLevel();
    BulletLevel& bullet = bulletLevel();
    PhysicsWorld& physics = engine.engine.physics();
    int same = 0;
    for (Vec3 at : layout().remotes) {
        auto answer = bullet.query(at);
        same += physics.checkSphere(at, kSight, 1 << kReadyLayer) == answer.inSight &&
                physics.checkSphere(at, kReach, 1 << kReadyLayer) == answer.inReach &&
                physics.overlapSphere(at, kReach).size() == answer.touching;
    }
    return 100.0 * same / kSamples;
}

void RemoteFrame(benchmark::State& state) {
    RemoteLevel& level = remoteLevel();
    std::size_t i = 0, inReach = 0;
    for (auto _ : state) {
        level.remote->setPosition(layout().remotes[i++ % kSamples]);
        level.opener->onFrame();
        inReach += level.opener->BoxOpenRange;
    }
    state.counters["reach%"] = 100.0 * static_cast<double>(inReach) / static_cast<double>(state.iterations());
    state.counters["agree%"] = agreement();
}

void BulletRemoteQueries(benchmark::State& state) {
    BulletLevel& level = bulletLevel();
    std::size_t i = 0, inReach = 0;
    for (auto _ : state) {
        auto answer = level.query(layout().remotes[i++ % kSamples]);
        inReach += answer.inReach;
        benchmark::DoNotOptimize(answer);
    }
    state.counters["reach%"] = 100.0 * static_cast<double>(inReach) / static_cast<double>(state.iterations());
}

void RemotePausedByABox(benchmark::State& state) {
    constexpr int kPausedFrames = 36000;
    for (auto _ : state) {
        Engine engine;
        engine.activate([](Scene& scene) {
            SceneObject& box = scene.createObject("Wood switch");
            box.setTag("Box3");
            box.setLayer(kReadyLayer);
            box.add<BoxCollider>();
            box.add<MeshRenderer>().material = std::make_shared<Material>("plain");
            box.add<AudioSource>();
            scene.createObject("MovingWood").add<MovableObs>().setEnabled(false);
            SceneObject& remote = scene.createObject("Remote");
            remote.setPosition({0, 0, 1.2f});
            auto& opener = remote.add<Remot>();
            opener.sightRange = kSight;
            opener.attackRange = kReach;
            opener.Animation1 = &scene.createObject("Sight", &remote).add<Animator>();
            opener.Animation2 = &scene.createObject("Reach", &remote).add<Animator>();
        });
        engine.time().setScale(0);
        const std::size_t heapBefore = mallinfo2().uordblks;
        for (int f = 0; f < kPausedFrames; ++f) engine.frame(kFrame);
        const std::size_t pending = engine.scene().scheduler().pending();
        const std::size_t heapPaused = mallinfo2().uordblks;
        engine.time().setScale(1);
        for (int f = 0; f < 300; ++f) engine.frame(kFrame);
        state.counters["pending"] = static_cast<double>(pending);
        state.counters["bytes/routine"] = static_cast<double>(heapPaused - heapBefore) / static_cast<double>(pending);
        state.counters["left after 5 s"] = static_cast<double>(engine.scene().scheduler().pending());
    }
}

}  // namespace

BENCHMARK(RemoteFrame);
BENCHMARK(BulletRemoteQueries);
BENCHMARK(RemotePausedByABox)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
