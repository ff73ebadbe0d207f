#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ads/AdService.h"
#include "engine/core/Events.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Pointer.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/store/KeyValueStore.h"

class PhysicsWorld;
class Navigation;

/// Size of the screen in pixels; camera rays and taps use it.
struct ScreenSize {
    float width = 1280, height = 720;
};

/// The running engine: the process services (time, random numbers, events, ads, store, scene
/// loader, pointer, physics, navigation) and the current scene. Services survive scene loads; the scene
/// does not.
class Engine {
public:
    /// Fixed physics step in seconds of scaled time.
    static constexpr float kPhysicsStep = 0.02f;

    explicit Engine(std::uint32_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    Random& random() { return random_; }
    EventBus& events() { return events_; }
    AdService& ads() { return ads_; }
    KeyValueStore& store() { return store_; }
    /// Replaces the store (the app opens the user's file).
    void useStore(KeyValueStore store) { store_ = std::move(store); }
    SceneLoader& scenes() { return loader_; }
    Pointer& pointer() { return pointer_; }
    PhysicsWorld& physics() { return *physics_; }
    /// The current scene's navigation mesh and agents.
    Navigation& navigation() { return *navigation_; }
    ScreenSize& screen() { return screen_; }

    /// The current scene.
    Scene& scene() { return *scene_; }

    /// Makes build index `index` the current scene now (start of a run). A build failure
    /// propagates and leaves the current scene as it was.
    void activate(int buildIndex);
    /// Replaces the current scene by one filled by `build` outside the build list (tests).
    Scene& activate(const SceneBuilder& build, int buildIndex = -1, std::string name = "scene");

    /// Runs one frame of `unscaledDelta` seconds: time, input, physics, start hooks, frame hooks,
    /// navigation agents, routines, end of frame (removals, scene replacement).
    void frame(float unscaledDelta);

    /// Writes a line to the game log.
    void log(std::string_view line);
    /// Writes a line to the game log at warning level.
    void warn(std::string_view line);
    /// Writes a line to the engine's diagnostic channel.
    void diagnostic(std::string_view line);

private:
    void replaceScene(std::unique_ptr<Scene> next, const std::string& name);

    Time time_;
    EventBus events_{time_};
    Random random_;
    AdService ads_{events_};
    KeyValueStore store_;
    SceneLoader loader_{events_};
    Pointer pointer_;
    ScreenSize screen_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<Scene> scene_;
    float physicsTime_ = 0;
};
