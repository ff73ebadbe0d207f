// The code lock and the moving obstacles, per frame:
//   a frame of the code lock (three wheels read one text key, the checker three int keys)
//   the same frame with a tap on a wheel (a camera ray cast against the wheels' boxes)
//   a frame of 1000 walls and 1000 sliding obstacles, beside a plain loop doing the same moves

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/TextLabel3D.h"
#include "engine/physics/BoxCollider.h"
#include "game/hazards/MovableObs.h"
#include "game/hazards/WallMovable.h"
#include "game/puzzles/ButtonLockManager.h"
#include "game/puzzles/buttonLock1.h"
#include "game/puzzles/buttonLock2.h"
#include "game/puzzles/buttonLock3.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMovers = 1000;

template <class Wheel>
void addWheel(Scene& s, const char* name, const char* tag, float x) {
    SceneObject& wheel = s.createObject(name);
    wheel.setTag(tag);
    wheel.setPosition({x, 0, 10});
    wheel.add<BoxCollider>();
    wheel.add<MeshRenderer>();
    wheel.add<AudioSource>();
    auto& label = s.createObject("Label", &wheel).add<TextLabel3D>();
    label.text = "1";
    wheel.add<Wheel>().M_text = &label;
}

void buildLock(Engine& engine) {
    engine.activate([](Scene& s) {
        s.createObject("Camera").add<Camera>();
        addWheel<buttonLock1>(s, "Wheel1", "ButtonLock1", -3);
        addWheel<buttonLock2>(s, "Wheel2", "ButtonLock2", 0);
        addWheel<buttonLock3>(s, "Wheel3", "ButtonLock3", 3);
        s.createObject("Detector").add<BoxCollider>().setTrigger(true);
        s.createObject("Lock").add<ButtonLockManager>().puzzlecodeDetec = s.find("Detector");
    });
    engine.frame(kFrame);
}

void CodeLockFrame(benchmark::State& state) {
    Engine engine;
    buildLock(engine);
    for (auto _ : state) engine.frame(kFrame);
}
BENCHMARK(CodeLockFrame);

void CodeLockFrameWithTap(benchmark::State& state) {
    Engine engine;
    buildLock(engine);
    const ScreenPoint centre{engine.screen().width / 2, engine.screen().height / 2};
    for (auto _ : state) {
        engine.pointer().press(centre);
        engine.frame(kFrame);
        engine.pointer().release();
    }
}
BENCHMARK(CodeLockFrameWithTap);

void MovingObstaclesFrame(benchmark::State& state) {
    Engine engine;
    engine.activate([](Scene& s) {
        for (int i = 0; i < kMovers; ++i) {
            SceneObject& wall = s.createObject("Wall");
            wall.setLocalScale({3, 1, 1});
            wall.add<WallMovable>();
            s.createObject("Obstacle").add<MovableObs>();
        }
    });
    for (auto _ : state) engine.frame(kFrame);
    state.SetItemsProcessed(state.iterations() * 2 * kMovers);
}
BENCHMARK(MovingObstaclesFrame);

// Floor: the same moves on plain positions.
void Floor_PlainMoves(benchmark::State& state) {
    std::vector<Vec3> positions(2 * kMovers);
    for (auto _ : state) {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            Vec3& p = positions[i];
            if (i % 2 == 0)
                p = p.y < 3 ? p + Vec3::up() * (kFrame * 2) : Vec3{};
            else
                p = p.x < 5 ? p + Vec3::right() * (kFrame * 3) : Vec3{};
        }
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * 2 * kMovers);
}
BENCHMARK(Floor_PlainMoves);

}  // namespace

BENCHMARK_MAIN();
