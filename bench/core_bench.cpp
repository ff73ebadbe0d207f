// The engine core beside its floors: each measured path runs next to the plain code it should
// stay close to, in the same binary, so their ratio is read off one run.
//   store read                          target: under 50 ns
//   timed routines, 100 000 pending     target: within 3x a plain binary-heap timer queue
//   a frame of 10 000 components        target: within 1.5x a plain loop of virtual calls over
//                                       the same components, one per object or four

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"

namespace {

constexpr int kPending = 100'000;
constexpr float kFrame = 1.0f / 60.0f;

// ---- store read -------------------------------------------------------------------------------

// The store as a level sees it: the code-lock keys and fifteen ad-readout texts.
void fillStore(KeyValueStore& store) {
    for (int i = 1; i <= 3; ++i) store.setInt("buttonlock" + std::to_string(i), i);
    store.setText("unlockbtnlock", "open");
    for (int i = 0; i < 15; ++i) store.setText("adunit" + std::to_string(i), "ca-app-pub-" + std::to_string(i));
}

void StoreReadInt(benchmark::State& state) {
    KeyValueStore store;
    fillStore(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("buttonlock2"));
}
BENCHMARK(StoreReadInt);

void StoreReadText(benchmark::State& state) {
    KeyValueStore store;
    fillStore(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.getText("unlockbtnlock").size());
}
BENCHMARK(StoreReadText);

void StoreReadMissingKey(benchmark::State& state) {
    KeyValueStore store;
    fillStore(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("buttonlock9"));
}
BENCHMARK(StoreReadMissingKey);

// Floor: a std::unordered_map lookup with a key string built once.
void Floor_HashMapRead(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (int i = 1; i <= 3; ++i) map["buttonlock" + std::to_string(i)] = i;
    map["unlockbtnlock"] = 0;
    for (int i = 0; i < 15; ++i) map["adunit" + std::to_string(i)] = i;
    const std::string key = "buttonlock2";
    for (auto _ : state) benchmark::DoNotOptimize(map.find(key)->second);
}
BENCHMARK(Floor_HashMapRead);

// ---- timed routines ---------------------------------------------------------------------------

// Periods of 0.5 to 2.5 s: at 60 frames a second about 1 100 of the 100 000 are due each frame.
double periodOf(int i) { return 0.5 + (i % 1000) * 0.002; }

struct Looper : Component {
    std::uint64_t steps = 0;
    Routine loop(double period) {
        for (;;) {
            co_await seconds(period);
            ++steps;
        }
    }
    Routine once(double wait) {
        co_await seconds(wait);
        ++steps;
    }
};

struct RoutineScene {
    Engine engine;
    Looper* looper = nullptr;
    RoutineScene() {
        Scene& scene = engine.activate([](Scene& s) { s.createObject("Clock").add<Looper>(); });
        looper = &scene.require("Clock").get<Looper>();
    }
    void frame() {
        engine.time().beginFrame(kFrame);
        engine.scene().runRoutines();
    }
};

// Resuming: 100 000 routines that wait again after each step; one iteration is one frame.
void RoutinesResume(benchmark::State& state) {
    RoutineScene rs;
    for (int i = 0; i < kPending; ++i) rs.looper->startRoutine(rs.looper->loop(periodOf(i)));
    for (int i = 0; i < 200; ++i) rs.frame();  // past the first wave of due times
    const std::uint64_t before = rs.looper->steps;
    for (auto _ : state) rs.frame();
    state.SetItemsProcessed(static_cast<std::int64_t>(rs.looper->steps - before));
}
BENCHMARK(RoutinesResume)->Unit(benchmark::kMicrosecond);

// Starting: 1 000 routines started beside 100 000 pending ones, resumed in the next frame and
// ended; one iteration is the 1 000 starts and that frame.
void RoutinesStartAndEnd(benchmark::State& state) {
    RoutineScene rs;
    for (int i = 0; i < kPending; ++i) rs.looper->startRoutine(rs.looper->loop(1e9 + i));
    const std::uint64_t before = rs.looper->steps;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) rs.looper->startRoutine(rs.looper->once(0));
        rs.frame();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(rs.looper->steps - before));
}
BENCHMARK(RoutinesStartAndEnd)->Unit(benchmark::kMicrosecond);

// Floor: a binary-heap timer queue of (due, order, callback) entries, callbacks as plain
// function pointers.
class TimerQueue {
public:
    using Callback = void (*)(TimerQueue&, void* context, double period);
    void add(double due, Callback callback, void* context, double period) {
        heap_.push_back({due, order_++, callback, context, period});
        std::push_heap(heap_.begin(), heap_.end(), later);
    }
    void runDue(double until) {
        while (!heap_.empty() && heap_.front().due <= until) {
            std::pop_heap(heap_.begin(), heap_.end(), later);
            Entry e = heap_.back();
            heap_.pop_back();
            e.callback(*this, e.context, e.period);
        }
    }
    double now = 0;

private:
    struct Entry {
        double due;
        std::uint64_t order;
        Callback callback;
        void* context;
        double period;
    };
    static bool later(const Entry& a, const Entry& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }
    std::vector<Entry> heap_;
    std::uint64_t order_ = 0;
};

void countAndRepeat(TimerQueue& q, void* context, double period) {
    ++*static_cast<std::uint64_t*>(context);
    q.add(q.now + period, countAndRepeat, context, period);
}

void countOnce(TimerQueue&, void* context, double) { ++*static_cast<std::uint64_t*>(context); }

void Floor_TimerQueueResume(benchmark::State& state) {
    TimerQueue q;
    std::uint64_t steps = 0;
    for (int i = 0; i < kPending; ++i) q.add(periodOf(i), countAndRepeat, &steps, periodOf(i));
    auto frame = [&] {
        q.now += kFrame;
        q.runDue(q.now + 1e-6);
    };
    for (int i = 0; i < 200; ++i) frame();
    const std::uint64_t before = steps;
    for (auto _ : state) frame();
    state.SetItemsProcessed(static_cast<std::int64_t>(steps - before));
}
BENCHMARK(Floor_TimerQueueResume)->Unit(benchmark::kMicrosecond);

void Floor_TimerQueueAddAndRun(benchmark::State& state) {
    TimerQueue q;
    std::uint64_t steps = 0;
    for (int i = 0; i < kPending; ++i) q.add(1e9 + i, countAndRepeat, &steps, 1e9);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) q.add(q.now, countOnce, &steps, 0);
        q.now += kFrame;
        q.runDue(q.now + 1e-6);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(steps));
}
BENCHMARK(Floor_TimerQueueAddAndRun)->Unit(benchmark::kMicrosecond);

// ---- a frame of 10 000 components ---------------------------------------------------------------

// A little work on the component's own state, as a typical frame hook does.
struct Spinner : Component {
    float angle = 0;
    float speed = 0;
    std::uint32_t ticks = 0;
    void onFrame() override {
        angle += speed;
        if (angle >= 360.0f) angle -= 360.0f;
        ++ticks;
    }
};

constexpr int kComponents = 10'000;

// Argument: components per object (1: 10 000 objects; 4: 2 500 objects of four).
void buildSpinners(Scene& s, int perObject) {
    for (int i = 0; i < kComponents / perObject; ++i) {
        SceneObject& o = s.createObject("Prop" + std::to_string(i));
        for (int k = 0; k < perObject; ++k) o.add<Spinner>().speed = 0.5f + static_cast<float>(k);
    }
}

void FrameOf10000Components(benchmark::State& state) {
    Engine engine;
    engine.activate([&](Scene& s) { buildSpinners(s, static_cast<int>(state.range(0))); });
    engine.frame(kFrame);  // start hooks
    for (auto _ : state) engine.frame(kFrame);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(FrameOf10000Components)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// Floor: the same components' frame hooks called in a plain loop of virtual calls.
void Floor_VirtualCallLoop(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.activate([&](Scene& s) { buildSpinners(s, static_cast<int>(state.range(0))); });
    engine.frame(kFrame);
    std::vector<Component*> components;
    for (SceneObject* o : scene.objectsInOrder())
        for (const auto& c : o->components()) components.push_back(c.get());
    for (auto _ : state)
        for (Component* c : components) c->onFrame();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(components.size()));
}
BENCHMARK(Floor_VirtualCallLoop)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
