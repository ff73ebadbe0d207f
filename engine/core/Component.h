#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

class SceneObject;
class Scene;
class Engine;
class Collider;
struct Collision;
class Gizmos;

/// Behaviour attached to a scene object. Every hook is virtual and empty by default.
///
/// Where these hooks run in the frame, beside the engine's systems, is stated once on
/// `EngineSystem` (engine/core/EngineSystem.h). Hook order, for each component:
/// - `onCreate()` once, when its object is first active in the hierarchy: at scene load for
///   active objects, on first activation for objects loaded inactive, at once for a component
///   added at run time to an active object. Runs whether the component is switched on or not.
/// - `onStart()` once, in the start phase of the first frame in which the component is switched
///   on and its object active, before its first `onFrame()`.
/// - `onFrame()` every frame while switched on and active (order between components not fixed).
/// - `onTriggerEnter/Exit(Collider&)` and `onCollision(const Collision&)` after each physics step,
///   for every component of the objects involved.
/// - `onDrawSelected(Gizmos&)` in the level editor only; no effect in the game.
/// Within a hook a component may change anything in its scene; objects it destroys and scenes it
/// loads are replaced at the end of the frame. A hook that throws `StepFailure` ends there; the
/// engine reports it and the next hook runs normally.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollision(const Collision&) {}
    virtual void onDrawSelected(Gizmos&) {}

    /// Switched on: start and frame hooks run (on an active object).
    bool enabled() const { return enabled_; }
    /// Removed from its object: it goes at the end of the frame.
    bool removed() const { return removed_; }
    void setEnabled(bool on);

    SceneObject& object() const { return *object_; }
    Scene& scene() const;
    Engine& engine() const;
    /// The registered type name, e.g. "characterControls".
    const std::string& typeName() const { return *typeName_; }
    /// "object path/type name", for messages.
    std::string describe() const;

    /// Starts a timed routine owned by this component; its first step runs before this returns.
    void startRoutine(Routine routine);
    /// Calls `fn` once after `delaySeconds` of scaled time, unless this component is gone by then.
    void callLater(double delaySeconds, std::function<void()> fn);
    /// Destroys every routine and delayed call this component started.
    void stopRoutines();

    /// A token that expires when this component is destroyed (see `Ref`).
    std::weak_ptr<const void> lifetime() const {
        if (!life_) life_ = std::make_shared<int>(0);
        return life_;
    }

protected:
    /// For components that mirror their object in an engine system (colliders): the object or
    /// one of its parents moved, was re-parented or switched active, or the object's layer
    /// changed. Runs at once, inside the setter that made the change; it must not change the scene.
    virtual void objectChanged() {}
    /// Switched on or off, by `setEnabled` or by removal. Same rules as `objectChanged`.
    virtual void enabledChanged() {}
    /// Just added to its object, before any creation hook: for components an engine system must
    /// know of from the start. Same rules as `objectChanged`.
    virtual void attached() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class Scheduler;

    // Started, switched on and on an active object: the one flag the frame loop reads, beside
    // the virtual table it calls through.
    bool runsFrameHook_ = false;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool removed_ = false;
    // The object's active-in-hierarchy flag, mirrored here.
    bool objectActive_ = false;
    SceneObject* object_ = nullptr;
    const std::string* typeName_ = nullptr;
    // Made when first asked for: most components are never referred to.
    mutable std::shared_ptr<const void> life_;
    int routines_ = 0;

    void refreshFrameHook() { runsFrameHook_ = started_ && enabled_ && objectActive_; }
};
