#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class NavRoute;
class Navigation;

/// Walks its object over the scene's navigation mesh to a destination. The engine moves every
/// switched-on agent of an active object once a frame, after the frame hooks, on scaled time (so
/// it stands still at time scale 0). It moves the object itself, so a kinematic body on it
/// follows and its triggers fire; it turns the object about world up to face its motion.
///
/// The object's position is `baseOffset` above the point of the mesh the agent stands on. When
/// code moves the object, the agent takes it up from the nearest point of the mesh.
class NavAgent : public Component {
public:
    /// Top speed, m/s.
    float speed = 3.5f;
    /// How fast it gains and loses speed, m/s²; 0 or less reaches any speed at once.
    float acceleration = 8;
    /// Turning speed, degrees a second; 0 or less turns at once.
    float angularSpeed = 120;
    /// It stops when the way left to the destination is this short.
    float stoppingDistance = 0;
    /// Height of the object's position above the surface it walks on.
    float baseOffset = 0;

    NavAgent();
    ~NavAgent() override;

    /// Registers with the engine's navigation.
    void onCreate() override;

    /// Plans a way to the reachable point of the mesh nearest `target` and starts walking it.
    /// False, with nothing planned, when the scene has no navigation mesh.
    bool setDestination(Vec3 target);
    /// The point the current way ends at (the agent's own position without one).
    Vec3 destination() const;
    /// Walking: a way is planned and not yet walked to within the stopping distance.
    bool walking() const { return walking_; }
    /// Length of the way left, through its next corners; 0 when not walking.
    float remainingDistance() const;
    /// Velocity of the last move, m/s.
    Vec3 velocity() const { return velocity_; }
    /// Puts the agent on the mesh at the point nearest `position`, with nothing planned.
    void warp(Vec3 position);
    /// Whether the agent stands on a navigation mesh.
    bool onMesh() const { return route_ != nullptr; }

    /// One frame of walking; called by the engine's navigation.
    void advance(float dt);

private:
    friend class Navigation;
    bool ensureRoute();
    void takeUpObjectPosition();
    void turnTowards(Vec3 direction, float dt);

    Navigation* navigation_ = nullptr;
    std::unique_ptr<NavRoute> route_;
    Vec3 lastWritten_;
    Vec3 target_;
    bool hasTarget_ = false;
    Vec3 velocity_;
    float currentSpeed_ = 0;
    bool walking_ = false;
    bool reportedNoMesh_ = false;
};
