// A level at scale: one headless frame of a generated scene of 1 000, 10 000 and 100 000 objects,
// built as levels are (props with bodies resting on the floor, static colliders, rising and sinking
// walls, trigger volumes, pending timed routines, plain decoration). The cost per object should
// stay flat as the count grows; target: a frame of 10 000 objects under 1 ms on one core.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/carry/PickUpController.h"
#include "game/hazards/WallMovable.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Something that keeps a timed routine pending, as blinking lights and delayed doors do.
struct Blinker : Component {
    std::uint64_t blinks = 0;
    double period = 1;
    void onStart() override { startRoutine(blink()); }
    Routine blink() {
        for (;;) {
            co_await seconds(period);
            ++blinks;
        }
    }
};

/// Counts what walks through it.
struct Tripwire : Component {
    int crossings = 0;
    void onTriggerEnter(Collider&) override { ++crossings; }
};

/// Ten objects a cell on a square grid of 4-unit cells: one prop, three static boxes, one
/// moving wall, one trigger volume, one blinker, three decorations.
void buildStress(Scene& s, int objects) {
    const int cells = objects / 10;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells))));
    SceneObject& floor = s.createObject("Floor");
    floor.setPosition({side * 2.0f, -0.5f, side * 2.0f});
    floor.add<BoxCollider>().setSize({side * 4.0f + 4, 1, side * 4.0f + 4});
    SceneObject& hold = s.createObject("HoldPoint");
    for (int i = 0; i < cells; ++i) {
        Vec3 corner{(i % side) * 4.0f, 0, (i / side) * 4.0f};
        SceneObject& prop = s.createObject("Prop");
        prop.setTag("Usb");
        prop.setPosition(corner + Vec3{0.5f, 0.25f, 0.5f});
        prop.add<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
        prop.add<RigidBody>();
        prop.add<MeshRenderer>();
        prop.add<PickUpController>().theDest = &hold;
        for (int k = 0; k < 3; ++k) {
            SceneObject& box = s.createObject("Crate");
            box.setPosition(corner + Vec3{1.5f + k * 0.8f, 0.3f, 3});
            box.add<BoxCollider>().setSize({0.6f, 0.6f, 0.6f});
            box.add<MeshRenderer>();
        }
        SceneObject& wall = s.createObject("Wall");
        wall.setPosition(corner + Vec3{2.5f, 0, 1.5f});
        wall.setLocalScale({1.5f, 1, 1});
        wall.add<BoxCollider>();
        wall.add<WallMovable>().isRandom = false;
        SceneObject& zone = s.createObject("Zone");
        zone.setPosition(corner + Vec3{2, 1, 1});
        auto& trigger = zone.add<BoxCollider>();
        trigger.setTrigger(true);
        zone.add<Tripwire>();
        s.createObject("Lamp").add<Blinker>().period = 0.5 + (i % 100) * 0.02;
        for (int k = 0; k < 3; ++k) {
            SceneObject& decor = s.createObject("Decor");
            decor.setPosition(corner + Vec3{0.2f * k, 2.5f, 3.8f});
            decor.add<MeshRenderer>();
        }
    }
}

void StressFrame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    auto engine = std::make_unique<Engine>();
    engine->activate([&](Scene& s) { buildStress(s, objects); });
    // Let the props settle and fall asleep, as they have long before a player reaches them.
    for (int i = 0; i < 240; ++i) engine->frame(kFrame);
    int awake = 0;
    for (SceneObject* o : engine->scene().objectsInOrder())
        if (auto* b = o->find<RigidBody>()) awake += !b->isSleeping();
    state.counters["awake props"] = awake;
    for (auto _ : state) engine->frame(kFrame);
    state.SetItemsProcessed(state.iterations() * objects);
    state.counters["objects"] = static_cast<double>(objects);
}

}  // namespace

BENCHMARK(StressFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
