#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

class Scene;

/// Where a system's fixed step runs: before the physics step (character movement states),
/// as the physics step itself (physics alone), or after the physics step and its hooks.
enum class StepPlace { BeforePhysics, Physics, AfterPhysics };

/// A part of the engine that runs beside the scene's components in every frame: physics,
/// navigation, character motion, the fold of repeated diagnostics, and the window's renderer.
/// Every call is empty by default. Systems live for the whole run; the scene they are handed
/// changes on a scene load.
///
/// The frame, as `Engine::frame` runs it (the hooks' order within it is stated on `Component`):
/// 1. Time: unscaled delta x time scale gives the scaled delta.
/// 2. The ad service's due callbacks (input reaches the engine between frames).
/// 3. Fixed steps of 0.02 s of scaled time (none at time scale 0). Per step, every system's
///    `fixedStep` in `StepPlace` order (registration order within a place); the physics step
///    delivers trigger and collision hooks before the systems after it run.
/// 4. Start hooks of components that have not started yet.
/// 5. Frame hooks of every switched-on component of an active object.
/// 6. Timed routines and delayed calls that are due.
/// 7. End of frame: destroyed objects and removed components go, the pointer's edges clear.
/// 8. Every system's `frame`, in the same order, on the scene that ran this frame.
/// 9. A requested scene load replaces the scene: the old scene is destroyed, every system's
///    `sceneReplaced`, then every system's `sceneBuilt` with the new scene, then its creation
///    hooks run.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    /// The previous scene is destroyed: forget everything of it. The next scene is built but
    /// not yet handed over.
    virtual void sceneReplaced() {}
    /// `scene` is built and current; its creation hooks have not run yet (build a navigation
    /// mesh from its geometry here). Component hooks must not be called from here.
    virtual void sceneBuilt(Scene&) {}
    /// One fixed step of `dt` seconds of scaled time. May run component hooks (guarded by the
    /// scene); changes to the scene are seen by the systems after it in the same step.
    virtual void fixedStep(Scene&, float) {}
    /// Once a frame, after the end of frame's removals and before a requested scene load.
    virtual void frame(Scene&) {}
};

/// The engine's systems in frame order (see `Engine::addSystem`).
class EngineSystems {
public:
    /// Adds `system` at `place`, after every system already there; returns it.
    template <class T>
    T& add(std::unique_ptr<T> system, StepPlace place) {
        T& added = *system;
        auto at = systems_.begin();
        while (at != systems_.end() && at->place <= place) ++at;
        systems_.insert(at, Entry{std::move(system), place});
        return added;
    }

    /// The first system of type T, or nullptr.
    template <class T>
    T* find() const {
        for (const Entry& e : systems_)
            if (auto* t = dynamic_cast<T*>(e.system.get())) return t;
        return nullptr;
    }
    /// As `find`, but throws std::logic_error when the engine has no such system.
    template <class T>
    T& require() const {
        if (T* t = find<T>()) return *t;
        throw std::logic_error(std::string("the engine has no ") + typeid(T).name() + " system");
    }

    /// Each system's `sceneReplaced`, in frame order; called by the engine.
    void sceneReplaced();
    /// Each system's `sceneBuilt`, in frame order; called by the engine.
    void sceneBuilt(Scene& scene);
    /// Each system's `fixedStep`, in frame order; called by the engine.
    void fixedStep(Scene& scene, float dt);
    /// Each system's `frame`, in frame order; called by the engine.
    void frame(Scene& scene);

    /// Destroys the systems in reverse frame order.
    ~EngineSystems();

private:
    struct Entry {
        std::unique_ptr<EngineSystem> system;
        StepPlace place;
    };
    std::vector<Entry> systems_;
};
