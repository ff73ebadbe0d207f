// The breakable window:
//   BreakPrepared        breakWindow() on a 5 x 5 pane whose splinters the start hook made: show
//                        the holder, 50 torques, the pane's components off (target: under 1 ms)
//   BreakUnprepared      breakWindow() on a 5 x 5 pane that makes its 50 splinters there and then
//   FirstStepAfterBreak  the physics step right after a prepared break, which builds the 50 bodies
//   SplintersFalling     one physics step while 10 panes' splinters (500 bodies) fall and tumble
//                        onto a floor, over their first two seconds
//   LargePaneBreakFrame  a pane of 100 x 100 parts (20 000 splinters, the largest a level may
//                        have) prepared, a character standing by it: breakWindow() and the engine
//                        frame after it, which builds the 20 000 bodies (target: 50 ms)
//   LargePaneFrameAfter  one engine frame of 1/60 s over the 2 s after that break, the splinters
//                        falling onto the floor, the character's queries among them (target: 5 ms;
//                        raw Bullet's own step of 20 000 free bodies costs more than that), for
//                        panes of 10, 25, 50 and 100 parts a side (200 to 20 000 splinters): the
//                        frame grows with the splinters, not with their square
//   LargePaneFrameLater  the same frame from 8 s to 10 s after the break, when most splinters
//                        have landed and many sleep, for the same panes

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/Engine.h"
#include "engine/core/Mesh.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MeshHolder.h"
#include "engine/media/MeshRenderer.h"
#include "engine/motion/CharacterMotor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/hazards/BreakableWindow.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSplinterLayer = 10;

using Clock = std::chrono::steady_clock;

/// A scene with a floor and `panes` panes in a row, their start hooks run.
std::vector<BreakableWindow*> buildPanes(Engine& engine, int panes, bool preCalculate, int parts = 5, bool character = false) {
    std::vector<BreakableWindow*> windows;
    engine.activate([&](Scene& scene) {
        SceneObject& floor = scene.createObject("Floor");
        floor.setPosition({0, -0.5f, 0});
        floor.add<BoxCollider>().setSize({200, 1, 200});
        auto glass = std::make_shared<Material>("glass");
        auto mesh = std::make_shared<Mesh>(Mesh::cube());
        for (int i = 0; i < panes; ++i) {
            SceneObject& pane = scene.createObject("Pane");
            pane.setPosition({static_cast<float>(i) * 3, 1.5f, 0});
            pane.setLocalScale({2, 2, 0.05f});
            pane.add<MeshHolder>().mesh = mesh;
            pane.add<MeshRenderer>().material = glass;
            pane.add<BoxCollider>();
            pane.add<AudioSource>();
            auto& window = pane.add<BreakableWindow>();
            window.layer = kSplinterLayer;
            window.preCalculate = preCalculate;
            window.partsX = window.partsY = parts;
            window.breakingSound = std::make_shared<AudioClip>(AudioClip{"crack", 0.5f});
            windows.push_back(&window);
        }
        if (character) {
            SceneObject& player = scene.createObject("Player");
            player.setPosition({0, 1.1f, -1});
            player.add<CapsuleCollider>();
            player.add<CharacterMotor>();
        }
    });
    engine.frame(kFrame);
    return windows;
}

void timeBreak(benchmark::State& state, bool preCalculate) {
    Engine engine;
    for (auto _ : state) {
        BreakableWindow& window = *buildPanes(engine, 1, preCalculate).front();
        const auto start = Clock::now();
        auto splinters = window.breakWindow();
        const auto end = Clock::now();
        benchmark::DoNotOptimize(splinters.data());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void BreakPrepared(benchmark::State& state) { timeBreak(state, true); }
void BreakUnprepared(benchmark::State& state) { timeBreak(state, false); }

void FirstStepAfterBreak(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) {
        buildPanes(engine, 1, true).front()->breakWindow();
        const auto start = Clock::now();
        engine.physics().step(Engine::kPhysicsStep);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void SplintersFalling(benchmark::State& state) {
    constexpr int kStepsPerFall = 100;  // two seconds
    Engine engine;
    int step = kStepsPerFall;
    for (auto _ : state) {
        if (step == kStepsPerFall) {
            for (BreakableWindow* window : buildPanes(engine, 10, true)) window->breakWindow();
            engine.physics().step(Engine::kPhysicsStep);  // builds the bodies: measured above
            step = 0;
        }
        const auto start = Clock::now();
        engine.physics().step(Engine::kPhysicsStep);
        const auto end = Clock::now();
        ++step;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["bodies"] = 500;
}

constexpr int kLargeParts = 100;

void LargePaneBreakFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) {
        BreakableWindow& window = *buildPanes(engine, 1, true, kLargeParts, true).front();
        engine.frame(kFrame);
        const auto start = Clock::now();
        window.breakWindow();
        engine.frame(kFrame);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["bodies"] = 2 * kLargeParts * kLargeParts;
}

// One frame at a time over the two seconds that start `settle` frames after a break.
void timeFramesAfter(benchmark::State& state, int settle) {
    constexpr int kFramesAfter = 120;  // two seconds
    const int parts = static_cast<int>(state.range(0));
    Engine engine;
    int frame = kFramesAfter;
    for (auto _ : state) {
        if (frame == kFramesAfter) {
            buildPanes(engine, 1, true, parts, true).front()->breakWindow();
            engine.frame(kFrame);  // builds the bodies: measured above
            for (int i = 0; i < settle; ++i) engine.frame(kFrame);
            frame = 0;
        }
        const auto start = Clock::now();
        engine.frame(kFrame);
        const auto end = Clock::now();
        ++frame;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["bodies"] = 2 * parts * parts;
}

void LargePaneFrameAfter(benchmark::State& state) { timeFramesAfter(state, 0); }
void LargePaneFrameLater(benchmark::State& state) { timeFramesAfter(state, 480); }

}  // namespace

BENCHMARK(BreakPrepared)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BreakUnprepared)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FirstStepAfterBreak)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SplintersFalling)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(LargePaneBreakFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LargePaneFrameAfter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(240)->Arg(10)->Arg(25)->Arg(50)->Arg(kLargeParts);
BENCHMARK(LargePaneFrameLater)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120)->Arg(10)->Arg(25)->Arg(50)->Arg(kLargeParts);

BENCHMARK_MAIN();
