// The four workloads a game engine is usually compared on, each beside its peer in the same
// binary: raw Bullet for physics, plain C++ for hooks and timers. Every pair does the same work:
// the same scene, the same queries, the world stepped between query batches as in a game, no
// reset inside a timed region.
//
//   PeerFallingBoxes_{Engine,Bullet}     1 000 unit boxes dropped onto a floor, 500 steps of
//                                        1/50 s; time per step over the whole drop
//   PeerQueries_{Engine,Bullet}/N        a frame over N static unit boxes: one physics step, then
//                                        1 000 rays of length 100 and 100 sphere overlaps of radius 3
//   PeerStaticStep_{Engine,Bullet}/N     one step of a world of N static boxes, 3 steps after the
//                                        build: the old floor, taken while raw Bullet is still in
//                                        its first hundred steps after a bulk load, 2-3x slower
//                                        than it later runs
//   PeerStaticStepSteady_{Engine,Bullet}/N the same in Bullet's steady state: both sides timed
//                                        after a warm-up of 200 steps
//   PeerBuildStatic_{Engine,Bullet}/N    building a scene of N static boxes and its first step
//   PeerFrameHooks_{Engine,Plain}        10 000 objects with one frame hook each: a whole engine
//                                        frame beside the same components, where the engine put
//                                        them, called in a plain loop (the old floor: it pays the
//                                        engine's scattered memory too)
//   PeerFrameHooks_Compact               the floor: the same state and the same virtual call on
//                                        10 000 plain objects side by side in one array
//   PeerTimers_{EngineCalls,Callbacks}   100 000 one-shot delayed calls (delays uniform in 0..2 s)
//   PeerTimers_{EngineRoutines,Coroutines} the same as timed routines; 60 frames a second until
//                                        all have fired, the starts included. These floors push
//                                        their entries into the heap one at a time (the old ones)
//   PeerTimers_{Callbacks,Coroutines}BuiltOnce the floors: the entries begun in a frame go into
//                                        the heap with one build, as the engine's scheduler does

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <coroutine>
#include <cstdint>
#include <functional>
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

constexpr float kStep = 0.02f;
constexpr float kFrame = 1.0f / 60.0f;



// ---- 1 000 boxes falling onto a floor ---------------------------------------------------------

constexpr int kBoxes = 1000;
constexpr int kDropSteps = 500;

Vec3 dropPosition(int i) { return {(i % 10) * 2.0f - 9, 2 + (i / 100) * 1.5f, ((i / 10) % 10) * 2.0f - 9}; }

// The materials both sides use; the engine's defaults for a body of boxes.
constexpr float kFriction = 0.6f, kRestitution = 0, kLinearDamping = 0, kAngularDamping = 0.05f;

void PeerFallingBoxes_Engine(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        engine->activate([](Scene& scene) {
            SceneObject& floor = scene.createObject("Floor");
            floor.setPosition({0, -0.5f, 0});
            floor.add<BoxCollider>().setSize({60, 1, 60});
            for (int i = 0; i < kBoxes; ++i) {
                SceneObject& o = scene.createObject("Box");
                o.setPosition(dropPosition(i));
                o.add<RigidBody>();
                o.add<BoxCollider>();
            }
        });
        PhysicsWorld& physics = engine->physics();
        // Bullet's bodies are made before the timed drop, as the floor makes its own in setup.
        physics.syncTransforms();
        state.ResumeTiming();
        for (int s = 0; s < kDropSteps; ++s) physics.step(kStep);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDropSteps);
}

struct BulletDrop {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape floorShape{btVector3(30, 0.5f, 30)}, boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btRigidBody floor{0, nullptr, &floorShape};
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BulletDrop() {
        world.setGravity({0, -9.81f, 0});
        world.setForceUpdateAllAabbs(false);  // resting bodies keep their boxes, as in the engine's world
        floor.setWorldTransform(bt({0, -0.5f, 0}, Quat::identity()));
        floor.setFriction(kFriction);
        floor.setRestitution(kRestitution);
        world.addRigidBody(&floor);
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kBoxes; ++i) {
            states.push_back(std::make_unique<btDefaultMotionState>(bt(dropPosition(i), Quat::identity())));
            bodies.push_back(std::make_unique<btRigidBody>(1, states.back().get(), &boxShape, inertia));
            bodies.back()->setFriction(kFriction);
            bodies.back()->setRestitution(kRestitution);
            bodies.back()->setDamping(kLinearDamping, kAngularDamping);
            world.addRigidBody(bodies.back().get());
        }
    }
    ~BulletDrop() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeRigidBody(&floor);
    }
};

void PeerFallingBoxes_Bullet(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto drop = std::make_unique<BulletDrop>();
        state.ResumeTiming();
        for (int s = 0; s < kDropSteps; ++s) drop->world.stepSimulation(kStep, 0, kStep);
        state.PauseTiming();
        drop.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDropSteps);
}

// ---- queries over N static boxes --------------------------------------------------------------

constexpr int kRaysPerFrame = 1000;
constexpr int kOverlapsPerFrame = 100;
constexpr float kRayLength = 100;
constexpr float kOverlapRadius = 3;

/// N unit boxes at one per 64 cubic units, turned at random, and one frame's probes.
struct Field {
    std::vector<PlacedBox> boxes;
    std::vector<Ray> rays;
    std::vector<Vec3> centres;

    explicit Field(int count) {
        BoxField field(count, 11);
        boxes = field.boxes(count);
        for (int i = 0; i < kRaysPerFrame; ++i) {
            Vec3 origin = field.inside();
            rays.push_back({origin, field.direction()});
        }
        for (int i = 0; i < kOverlapsPerFrame; ++i) centres.push_back(field.inside());
    }
};

const Field& field(int count) {
    static std::map<int, std::unique_ptr<Field>> fields;
    auto& slot = fields[count];
    if (!slot) slot = std::make_unique<Field>(count);
    return *slot;
}

void PeerQueries_Engine(benchmark::State& state) {
    const Field& f = field(static_cast<int>(state.range(0)));
    Engine engine;
    engine.activate([&](Scene& scene) {
        for (const auto& [position, rotation] : f.boxes) {
            SceneObject& o = scene.createObject("Box");
            o.setPosition(position);
            o.setRotation(rotation);
            o.add<BoxCollider>();
        }
    });
    PhysicsWorld& physics = engine.physics();
    for (int i = 0; i < 3; ++i) physics.step(kStep);  // past the first steps' broadphase build
    std::size_t hits = 0, touching = 0;
    for (auto _ : state) {
        physics.step(kStep);
        for (const Ray& ray : f.rays) hits += physics.raycast(ray, kRayLength, kAllLayers).has_value();
        for (Vec3 c : f.centres) touching += physics.overlapSphere(c, kOverlapRadius).size();
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["touching"] = static_cast<double>(touching) / static_cast<double>(state.iterations());
}

void PeerQueries_Bullet(benchmark::State& state) {
    const Field& f = field(static_cast<int>(state.range(0)));
    StaticBoxWorld boxes(f.boxes);
    btDiscreteDynamicsWorld& world = boxes.world;
    btSphereShape probeShape(kOverlapRadius);
    btCollisionObject probe;
    probe.setCollisionShape(&probeShape);
    for (int i = 0; i < 3; ++i) world.stepSimulation(kStep, 0, kStep);
    std::size_t hits = 0, touching = 0;
    for (auto _ : state) {
        world.stepSimulation(kStep, 0, kStep);
        for (const Ray& ray : f.rays) {
            btVector3 from = bt(ray.origin), to = bt(ray.origin + ray.direction * kRayLength);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            world.rayTest(from, to, result);
            hits += result.hasHit();
        }
        for (Vec3 c : f.centres) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(c)));
            AllTouching result(probe);
            world.contactTest(&probe, result);
            std::sort(result.found.begin(), result.found.end());
            touching += static_cast<std::size_t>(std::unique(result.found.begin(), result.found.end()) - result.found.begin());
        }
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["touching"] = static_cast<double>(touching) / static_cast<double>(state.iterations());
}

// ---- a step, and a build, of N static boxes ----------------------------------------------------

void buildBoxes(Scene& scene, const Field& f) {
    for (const auto& [position, rotation] : f.boxes) {
        SceneObject& o = scene.createObject("Box");
        o.setPosition(position);
        o.setRotation(rotation);
        o.add<BoxCollider>();
    }
}


// One step of a world of static boxes, once it has settled (the first steps are untimed).
void PeerStaticStep_Engine(benchmark::State& state) {
    Engine engine;
    engine.activate([&](Scene& scene) { buildBoxes(scene, field(static_cast<int>(state.range(0)))); });
    PhysicsWorld& physics = engine.physics();
    for (int i = 0; i < 3; ++i) physics.step(kStep);
    for (auto _ : state) physics.step(kStep);
}

void PeerStaticStep_Bullet(benchmark::State& state) {
    StaticBoxWorld scene(field(static_cast<int>(state.range(0))).boxes);
    for (int i = 0; i < 3; ++i) scene.world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state) scene.world.stepSimulation(kStep, 0, kStep);
}

// Raw Bullet steps a freshly loaded world 2-3x slower for its first hundred steps or so; from
// then on both sides run as a level that has been playing a while.
constexpr int kWarmUpSteps = 200;

void PeerStaticStepSteady_Engine(benchmark::State& state) {
    Engine engine;
    engine.activate([&](Scene& scene) { buildBoxes(scene, field(static_cast<int>(state.range(0)))); });
    PhysicsWorld& physics = engine.physics();
    for (int i = 0; i < kWarmUpSteps; ++i) physics.step(kStep);
    for (auto _ : state) physics.step(kStep);
}

void PeerStaticStepSteady_Bullet(benchmark::State& state) {
    StaticBoxWorld scene(field(static_cast<int>(state.range(0))).boxes);
    for (int i = 0; i < kWarmUpSteps; ++i) scene.world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state) scene.world.stepSimulation(kStep, 0, kStep);
}

// Building the scene and its first step, the scene's teardown untimed.
void PeerBuildStatic_Engine(benchmark::State& state) {
    const Field& f = field(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto engine = std::make_unique<Engine>();
        engine->activate([&](Scene& scene) { buildBoxes(scene, f); });
        engine->physics().step(kStep);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}

void PeerBuildStatic_Bullet(benchmark::State& state) {
    const Field& f = field(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto scene = std::make_unique<StaticBoxWorld>(f.boxes);
        scene->world.stepSimulation(kStep, 0, kStep);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

// ---- 10 000 objects with one frame hook each --------------------------------------------------

constexpr int kHookObjects = 10'000;

// A little work on the hook's own state, as a typical frame hook does; both sides do this.
struct Spin {
    float angle = 0, speed = 0;
    std::uint32_t ticks = 0;
    void step() {
        angle += speed;
        if (angle >= 360.0f) angle -= 360.0f;
        ++ticks;
    }
};

float spinSpeed(int i) { return 0.5f + static_cast<float>(i % 7); }

struct Spinner : Component {
    Spin spin;
    void onFrame() override { spin.step(); }
};

void buildHookScene(Scene& s) {
    for (int i = 0; i < kHookObjects; ++i) s.createObject("Prop").add<Spinner>().spin.speed = spinSpeed(i);
}

// The whole frame: time, physics (an empty world), start, frame hooks, routines, end of frame.
void PeerFrameHooks_Engine(benchmark::State& state) {
    Engine engine;
    engine.activate(buildHookScene);
    engine.frame(kFrame);  // start hooks
    for (auto _ : state) engine.frame(kFrame);
    state.SetItemsProcessed(state.iterations() * kHookObjects);
}

// Floor: the same components, where the engine put them, called in a plain loop of virtuals.
void PeerFrameHooks_Plain(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.activate(buildHookScene);
    engine.frame(kFrame);
    std::vector<Component*> components;
    for (SceneObject* o : scene.objectsInOrder())
        for (const auto& c : o->components()) components.push_back(c.get());
    for (auto _ : state)
        for (Component* c : components) c->onFrame();
    state.SetItemsProcessed(state.iterations() * kHookObjects);
}

// What a plain C++ program would write: objects with one virtual hook, made in one array, and
// called through their base in creation order.
struct Hooked {
    virtual ~Hooked() = default;
    virtual void onFrame() = 0;
};

struct CompactSpinner final : Hooked {
    Spin spin;
    void onFrame() override { spin.step(); }
};

// The call stays virtual, as the engine's is: seeing the one type here, the compiler would
// otherwise call (and inline) CompactSpinner::onFrame directly.
[[gnu::noinline, gnu::optimize("no-devirtualize", "no-devirtualize-speculatively")]] void callHooks(const std::vector<Hooked*>& hooks) {
    for (Hooked* h : hooks) h->onFrame();
}

void PeerFrameHooks_Compact(benchmark::State& state) {
    std::vector<CompactSpinner> spinners(kHookObjects);
    std::vector<Hooked*> hooks;
    for (int i = 0; i < kHookObjects; ++i) {
        spinners[static_cast<std::size_t>(i)].spin.speed = spinSpeed(i);
        hooks.push_back(&spinners[static_cast<std::size_t>(i)]);
    }
    benchmark::DoNotOptimize(hooks.data());
    for (auto _ : state) {
        callHooks(hooks);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHookObjects);
}

// ---- 100 000 one-shot timers ------------------------------------------------------------------

constexpr int kTimers = 100'000;

const std::vector<double>& timerDelays() {
    static const std::vector<double> delays = [] {
        std::mt19937 random(5);
        std::uniform_real_distribution<double> delay(0, 2);
        std::vector<double> d(kTimers);
        for (double& x : d) x = delay(random);
        return d;
    }();
    return delays;
}

struct Timers : Component {
    std::uint64_t fired = 0;
    void fire() { ++fired; }
    Routine once(double wait) {
        co_await seconds(wait);
        ++fired;
    }
};

template <typename Start>
void runEngineTimers(benchmark::State& state, Start start) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        Scene& scene = engine->activate([](Scene& s) { s.createObject("Clock").add<Timers>(); });
        Timers& timers = scene.require("Clock").get<Timers>();
        state.ResumeTiming();
        for (double d : timerDelays()) start(timers, d);
        while (timers.fired < kTimers) engine->frame(kFrame);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTimers);
}

void PeerTimers_EngineCalls(benchmark::State& state) {
    runEngineTimers(state, [](Timers& t, double d) { t.callLater(d, [&t] { t.fire(); }); });
}

void PeerTimers_EngineRoutines(benchmark::State& state) {
    runEngineTimers(state, [](Timers& t, double d) { t.startRoutine(t.once(d)); });
}

/// A binary heap of (due, order) entries, oldest first among equal due times; the frame loop
/// runs the entries due by the frame's end. Built once, the entries begun in a frame wait beside
/// the heap and go in at the next frame with one heap build when they outnumber it, as the
/// engine's scheduler takes them; otherwise each is pushed as it comes.
template <typename Payload>
class TimerHeap {
public:
    explicit TimerHeap(bool buildOnce = false) : buildOnce_(buildOnce) {}
    void add(double due, Payload payload) {
        if (buildOnce_) {
            begun_.push_back({due, order_++, std::move(payload)});
            return;
        }
        heap_.push_back({due, order_++, std::move(payload)});
        std::push_heap(heap_.begin(), heap_.end(), later);
    }
    template <typename Run>
    void runDue(double now, Run run) {
        if (!begun_.empty()) takeBegun();
        while (!heap_.empty() && heap_.front().due <= now) {
            std::pop_heap(heap_.begin(), heap_.end(), later);
            Payload payload = std::move(heap_.back().payload);
            heap_.pop_back();
            run(payload);
        }
    }
    bool empty() const { return heap_.empty() && begun_.empty(); }

private:
    struct Entry {
        double due;
        std::uint64_t order;
        Payload payload;
    };
    static bool later(const Entry& a, const Entry& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }
    void takeBegun() {
        const std::size_t before = heap_.size();
        for (Entry& e : begun_) heap_.push_back(std::move(e));
        begun_.clear();
        if (heap_.size() - before > before)
            std::make_heap(heap_.begin(), heap_.end(), later);
        else
            for (std::size_t i = before + 1; i <= heap_.size(); ++i) std::push_heap(heap_.begin(), heap_.begin() + static_cast<std::ptrdiff_t>(i), later);
    }
    bool buildOnce_;
    std::vector<Entry> heap_, begun_;
    std::uint64_t order_ = 0;
};

void runCallbacks(benchmark::State& state, bool buildOnce) {
    for (auto _ : state) {
        TimerHeap<std::function<void()>> heap(buildOnce);
        std::uint64_t fired = 0;
        double now = 0;
        for (double d : timerDelays()) heap.add(now + d, [&fired] { ++fired; });
        while (!heap.empty()) {
            now += kFrame;
            heap.runDue(now, [](std::function<void()>& f) { f(); });
        }
        benchmark::DoNotOptimize(fired);
    }
    state.SetItemsProcessed(state.iterations() * kTimers);
}

void PeerTimers_Callbacks(benchmark::State& state) { runCallbacks(state, false); }
void PeerTimers_CallbacksBuiltOnce(benchmark::State& state) { runCallbacks(state, true); }

/// A plain coroutine that suspends into a heap of handles.
struct PlainTask {
    struct promise_type {
        PlainTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {}
    };
    std::coroutine_handle<promise_type> handle;
};

struct PlainClock {
    explicit PlainClock(bool buildOnce) : heap(buildOnce) {}
    double now = 0;
    TimerHeap<std::coroutine_handle<>> heap;
};

struct PlainWait {
    PlainClock& clock;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { clock.heap.add(clock.now + seconds, h); }
    void await_resume() const noexcept {}
};

PlainTask plainOnce(PlainClock& clock, double wait, std::uint64_t& fired) {
    co_await PlainWait{clock, wait};
    ++fired;
}

void runCoroutines(benchmark::State& state, bool buildOnce) {
    for (auto _ : state) {
        PlainClock clock(buildOnce);
        std::uint64_t fired = 0;
        for (double d : timerDelays()) plainOnce(clock, d, fired);
        while (!clock.heap.empty()) {
            clock.now += kFrame;
            clock.heap.runDue(clock.now, [](std::coroutine_handle<>& h) {
                h.resume();
                h.destroy();  // finished: it is suspended at its final point
            });
        }
        benchmark::DoNotOptimize(fired);
    }
    state.SetItemsProcessed(state.iterations() * kTimers);
}

void PeerTimers_Coroutines(benchmark::State& state) { runCoroutines(state, false); }
void PeerTimers_CoroutinesBuiltOnce(benchmark::State& state) { runCoroutines(state, true); }

void sizes(benchmark::internal::Benchmark* b) { b->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond); }

}  // namespace

BENCHMARK(PeerFallingBoxes_Engine)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(PeerFallingBoxes_Bullet)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(PeerQueries_Engine)->Apply(sizes)->ComputeStatistics("min", fastest);
BENCHMARK(PeerQueries_Bullet)->Apply(sizes)->ComputeStatistics("min", fastest);
BENCHMARK(PeerStaticStep_Engine)->Apply(sizes)->ComputeStatistics("min", fastest);
BENCHMARK(PeerStaticStep_Bullet)->Apply(sizes)->ComputeStatistics("min", fastest);
BENCHMARK(PeerStaticStepSteady_Engine)->Apply(sizes)->ComputeStatistics("min", fastest);
BENCHMARK(PeerStaticStepSteady_Bullet)->Apply(sizes)->ComputeStatistics("min", fastest);
BENCHMARK(PeerBuildStatic_Engine)->Arg(100000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(PeerBuildStatic_Bullet)->Arg(100000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(PeerFrameHooks_Engine)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(PeerFrameHooks_Plain)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(PeerFrameHooks_Compact)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(PeerTimers_EngineCalls)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(PeerTimers_Callbacks)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(PeerTimers_CallbacksBuiltOnce)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(PeerTimers_EngineRoutines)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(PeerTimers_Coroutines)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(PeerTimers_CoroutinesBuiltOnce)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

BENCHMARK_MAIN();
