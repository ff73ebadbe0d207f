#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/core/SceneObject.h"

class Engine;
class EngineSystems;
class EventBus;
class Time;

/// What a scene is handed by the engine that runs it.
struct SceneServices {
    Time& time;                    ///< the process clock
    EventBus& events;              ///< where diagnostics and other events go
    const EngineSystems& systems;  ///< the engine's systems, for components to find theirs
    /// The engine itself, for game components' `engine()`; the scene never uses it.
    Engine* engine = nullptr;
};

/// One loaded scene: its objects in scene order, its components' frame lists and its routines.
/// The engine replaces the whole scene on a scene load; nothing of it survives.
class Scene {
public:
    Scene(SceneServices services, int buildIndex, std::string file);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The engine running this scene (for game code; engine services use the accessors below).
    Engine& engine() const { return *services_.engine; }
    /// The process clock: frame delta, scaled time, time scale.
    Time& time() const { return services_.time; }
    /// The engine's event bus (game log, diagnostics, sounds, ...).
    EventBus& events() const { return services_.events; }
    /// The engine's systems, e.g. `systems().require<PhysicsWorld>()`.
    const EngineSystems& systems() const { return services_.systems; }
    /// Writes a line to the engine's diagnostic channel.
    void diagnostic(std::string_view line) const;
    /// Index in the build list; -1 for a scene built in code outside it.
    int buildIndex() const { return buildIndex_; }
    const std::string& file() const { return file_; }

    /// A new active object at the origin, a root or the last child of `parent`.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    /// The first object active in the hierarchy with exactly this name, or nullptr.
    SceneObject* find(std::string_view name) const;
    /// As `find`, but throws StepFailure when no active object has that name.
    SceneObject& require(std::string_view name) const;
    /// An object by path from a root ("Canvas/WinPanel") or by unique name, active or not.
    SceneObject* findAnywhere(std::string_view pathOrName) const;
    /// Root objects, in scene order.
    const std::vector<SceneObject*>& roots() const { return roots_; }
    /// Every object, depth first in scene order.
    std::vector<SceneObject*> objectsInOrder() const;
    std::size_t objectCount() const { return objects_.size(); }

    Scheduler& scheduler() { return scheduler_; }
    /// Where this scene's components are made, one arena per type (`SceneObject::add` and the
    /// content loader make them here).
    ComponentArenas& arenas() { return arenas_; }

    /// Calls `fn` as the hook `hook` of `component`, catching step failures and any other
    /// exception and reporting them on the diagnostic channel. Returns false if it failed.
    template <class F>
    bool guarded(Component& component, const char* hook, F&& fn);
    /// Reports a failed step of `component`'s hook `hook` on the diagnostic channel.
    void reportFailure(Component& component, const char* hook, std::exception_ptr failure);

    // Loading: while loading, creation hooks wait for `finishLoading`.
    void beginLoading() { loading_ = true; }
    void finishLoading();
    bool loading() const { return loading_; }

    // Frame phases, in the order the engine calls them.
    void runStartHooks();
    void runFrameHooks();
    void runRoutines() { scheduler_.runDue(); }
    /// Destroys the objects whose timed removal is due, then removes destroyed objects and
    /// removed components.
    void endFrame();
    /// Destroys `object` at the end of the frame in which `seconds` of scaled time have passed.
    void destroyLater(SceneObject& object, double seconds);

    /// Called by objects and components; not for game code. `frameHook`: its type has an
    /// `onFrame` of its own.
    void componentAttached(Component& component, bool frameHook);
    void objectActivated(SceneObject& object);
    void objectDestroyed(SceneObject& object);
    void componentRemoved() { pendingRemovals_ = true; }

private:
    friend class SceneObject;
    void createComponents(SceneObject& object);
    void runCreate(Component& component);
    void destroyDueObjects();

    struct TimedRemoval {
        double due;
        std::uint64_t order;
        SceneObject* object;
        std::weak_ptr<const void> life;
    };

    SceneServices services_;
    int buildIndex_;
    std::string file_;
    // Before everything that holds components, so it outlives them.
    ComponentArenas arenas_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    // Components whose type has a frame hook, in attach order.
    std::vector<Component*> frameList_;
    std::vector<Component*> pendingStart_;
    std::vector<TimedRemoval> timedRemovals_;  // min-heap on (due, order)
    std::uint64_t nextRemovalOrder_ = 0;
    bool loading_ = false;
    bool pendingRemovals_ = false;
    bool tearingDown_ = false;
};

template <class F>
bool Scene::guarded(Component& component, const char* hook, F&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        reportFailure(component, hook, std::current_exception());
        return false;
    }
}
