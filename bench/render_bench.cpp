// What a frame costs to draw.
//   building a frame's draw list, 1 000 drawn objects   target: under 0.5 ms, no allocation once
//                                                       the lists have grown
//   the largest bundled level at 1280 x 720, offscreen  frames per second on Mesa's software
//                                                       renderer (draw list, UI, GL, finished)
//   a headless frame of each bundled level, the first   target: well under 2 ms for every level
//   10 s of play from its start                         (nothing drawn)

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/Startup.h"
#include "app/window/GameView.h"
#include "engine/Engine.h"
#include "engine/media/Camera.h"
#include "engine/media/DrawList.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/TextLabel3D.h"
#include "game/GameComponents.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Every allocation of the process is counted, so a benchmark can show that its loop makes none.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// 1 000 drawn objects as levels have them: most at the root, some as children of a parent, a
// few switched off or inactive, and the digits' labels.
void DrawListBuild1000(benchmark::State& state) {
    Engine engine;
    auto mesh = std::make_shared<Mesh>(Mesh::cube());
    auto material = std::make_shared<Material>("paint", Rgba{0.8f, 0.6f, 0.2f, 1});
    engine.activate([&](Scene& scene) {
        SceneObject& camera = scene.createObject("Main Camera");
        camera.setPosition({0, 24, -20});
        camera.setEulerAngles({50, 0, 0});
        camera.add<Camera>();
        for (int group = 0; group < 100; ++group) {
            SceneObject& parent = scene.createObject("Group " + std::to_string(group));
            parent.setPosition({static_cast<float>(group % 10) * 2 - 10, 0, static_cast<float>(group / 10) * 2 - 10});
            for (int i = 0; i < 10; ++i) {
                SceneObject& o = scene.createObject("Prop " + std::to_string(i), i < 5 ? &parent : nullptr);
                o.setLocalPosition({static_cast<float>(i) * 0.2f, 0.5f, 0});
                auto& renderer = o.add<MeshRenderer>();
                renderer.mesh = mesh;
                renderer.material = material;
                if (i == 9) o.add<TextLabel3D>().text = "7";
            }
        }
    });
    DrawList list;
    const ScreenSize screen{1280, 720};
    list.build(engine.scene(), screen);
    const long before = allocations.load();
    for (auto _ : state) {
        list.build(engine.scene(), screen);
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["items"] = static_cast<double>(list.items().size());
    state.counters["allocations/build"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(DrawListBuild1000)->Unit(benchmark::kMicrosecond);

// The bundled level with the most objects, drawn offscreen at 1280 x 720 frame after frame.
void LargestLevelFramesOffscreen(benchmark::State& state) {
    resetGameStatics();
    GameContent content = GameContent::load(HOLDPOINT_CONTENT_DIR);
    Engine engine;
    GameView* view = nullptr;
    try {
        view = &GameView::addTo(engine, WindowSettings{1280, 720, true, "Holdpoint bench"});
    } catch (const WindowError& e) {
        state.SkipWithError(e.what());
        return;
    }
    startGame(engine, content, StartSettings{0, 1, {}, {}});
    int largest = 2;
    std::size_t most = 0;
    for (int index = 2; index < engine.scenes().sceneCount(); ++index) {
        engine.activate(index);
        if (engine.scene().objectCount() > most) {
            most = engine.scene().objectCount();
            largest = index;
        }
    }
    engine.activate(largest);
    engine.frame(kFrame);
    for (auto _ : state) {
        view->layOut();
        view->draw();
        view->window().present();
    }
    state.counters["scene"] = largest;
    state.counters["objects"] = static_cast<double>(most);
    state.counters["drawn"] = static_cast<double>(view->drawList().items().size());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    resetGameStatics();
}
BENCHMARK(LargestLevelFramesOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// A headless frame of bundled level `state.range(0)` (build index), as `holdpoint run` plays it:
// 600 frames from the level's start, the player standing, everything else going on.
void BundledLevelFrameHeadless(benchmark::State& state) {
    resetGameStatics();
    GameContent content = GameContent::load(HOLDPOINT_CONTENT_DIR);
    Engine engine;
    startGame(engine, content, StartSettings{0, 1, {}, {}});
    const int index = static_cast<int>(state.range(0));
    engine.activate(index);
    engine.frame(kFrame);
    for (auto _ : state) engine.frame(kFrame);
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
    state.SetLabel(engine.scenes().entry(index).name);
    resetGameStatics();
}
BENCHMARK(BundledLevelFrameHeadless)->DenseRange(2, 7)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
