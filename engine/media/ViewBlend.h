#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

#include <vector>

class Camera;
class Time;

/// Where the picture is drawn from: a camera's place, turn and field of view.
struct ViewPose {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60;

    static ViewPose of(const Camera& camera);
};

/// Glides the picture from one main camera to the next instead of cutting, over the new
/// camera's `blendSeconds` of real time (so it also ends while the game is paused). Taps keep
/// going through the main camera itself; only the drawn view glides. Nothing carries over a
/// scene load.
class ViewBlend : public EngineSystem {
public:
    explicit ViewBlend(const Time& time) : time_(time) {}

    /// Follows the main camera once a frame, after the cameras have moved.
    void frame(Scene& scene) override;
    void sceneReplaced() override { camera_ = nullptr; }

    /// The pose to draw `main` (the scene's main camera) from: on the way to it while a glide
    /// to it runs, its own pose otherwise.
    ViewPose shownFor(const Camera& main) const;

    /// The main camera of `scene` (see `Camera::main`), found among the listed cameras.
    Camera* mainCamera(const Scene& scene) const;
    /// Called by each camera as it is added to an object and as it is destroyed.
    void cameraAdded(Camera& camera) { cameras_.push_back(&camera); }
    void cameraGone(const Camera& camera);

private:
    // Every camera on an object, of this scene and of one being replaced, in no set order.
    std::vector<Camera*> cameras_;
    const Time& time_;
    // Compared only, never followed: the camera may be gone by the next frame.
    const Camera* camera_ = nullptr;
    ViewPose from_;
    ViewPose shown_;
    float elapsed_ = 0;
    float duration_ = 0;
};
