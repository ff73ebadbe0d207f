#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/navigation/NavMesh.h"

class Time;
class EventBus;
class Scene;
class NavAgent;

/// The navigation of the current scene: its mesh, built when the scene has been built (before
/// creation hooks) from the scene's solid colliders, and the agents that walk it. Colliders of
/// objects marked walkable (a WalkableSurface, or a layer of the settings' walkable layers) are
/// ground; the other colliders that belong to no rigid body are obstacles; bodies and triggers
/// take no part. A scene without walkable geometry has no mesh. The mesh is not rebuilt when
/// things move later.
class Navigation : public EngineSystem {
public:
    /// Made once by the engine; lives for the whole run.
    Navigation(const Time& time, EventBus& events);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    /// Builds the mesh of `scene`, which has just been built, before its creation hooks.
    void sceneBuilt(Scene& scene) override;
    /// Walks every switched-on agent of an active object for the frame's scaled delta.
    void frame(Scene& scene) override;
    /// Forgets the mesh and the agents of the scene that was replaced.
    void sceneReplaced() override;

    /// The current scene's mesh; nullptr without one.
    const std::shared_ptr<const NavMesh>& mesh() const { return mesh_; }
    /// The build settings and geometry `sceneBuilt` uses for `scene` (benchmarks, tests).
    static NavBuildSettings settingsOf(const Scene& scene, std::vector<std::string>* problems = nullptr);
    static NavGeometry geometryOf(const Scene& scene);

    /// Called by agents from their creation hook and destructor.
    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);

private:
    const Time& time_;
    EventBus& events_;
    std::shared_ptr<const NavMesh> mesh_;
    std::vector<NavAgent*> agents_;
};
