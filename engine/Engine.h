#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ads/AdService.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Events.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputActions.h"
#include "engine/input/Pointer.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/store/KeyValueStore.h"

class PhysicsWorld;
class Navigation;
class MotionSystem;

/// The running engine: the process services (time, random numbers, events, ads, store, scene
/// loader, pointer), the ordered systems (physics first) and the current scene. Services and
/// systems survive scene loads; the scene does not. The frame order is stated on `EngineSystem`.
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
    /// The player's controls (movement, pitch, roll, jump, crouch): the window or a script
    /// fills them before a frame; the player's movement states read them in every physics step.
    InputActions& playerInput() { return playerInput_; }
    PhysicsWorld& physics() { return *physics_; }
    /// The current scene's navigation mesh and agents.
    Navigation& navigation() { return *navigation_; }
    /// Character motion: state controllers, character bodies and following cameras.
    MotionSystem& motion() { return *motion_; }
    /// Every system in frame order (physics among them).
    const EngineSystems& systems() const { return systems_; }
    /// Adds a system at `place` in the frame, after those already there; returns it. Systems
    /// live as long as the engine; add them before the first scene is activated.
    template <class T>
    T& addSystem(std::unique_ptr<T> system, StepPlace place) {
        return systems_.add(std::move(system), place);
    }
    ScreenSize& screen() { return screen_; }

    /// The current scene.
    Scene& scene() { return *scene_; }

    /// Makes build index `index` the current scene now (start of a run). A build failure
    /// propagates and leaves the current scene as it was.
    void activate(int buildIndex);
    /// Replaces the current scene by one filled by `build` outside the build list (tests).
    Scene& activate(const SceneBuilder& build, int buildIndex = -1, std::string name = "scene");

    /// A new scene served by this engine that is not made current, so its hooks never run (the
    /// content check builds trial scenes in it); `activate` makes the scenes that are played.
    std::unique_ptr<Scene> makeScene(int buildIndex, std::string file);

    /// Runs one frame of `unscaledDelta` seconds, in the order stated on `EngineSystem`.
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
    InputActions playerInput_;
    ScreenSize screen_;
    EngineSystems systems_;
    PhysicsWorld* physics_ = nullptr;
    Navigation* navigation_ = nullptr;
    MotionSystem* motion_ = nullptr;
    std::unique_ptr<Scene> scene_;
    float fixedStepTime_ = 0;
};
