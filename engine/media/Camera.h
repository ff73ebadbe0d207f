#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Pointer.h"

class Scene;
class ViewBlend;

/// A perspective camera looking along its object's forward (+z).
class Camera final : public Component {
public:
    Camera() = default;
    ~Camera() override;
    /// Vertical field of view in degrees, on screens at least as wide as `kFramedAspect`.
    float fieldOfView = 60;
    /// The levels are framed for this aspect; on a narrower (portrait) screen the camera keeps the
    /// width it shows here and widens its vertical view instead, so the level's sides stay in view.
    static constexpr float kFramedAspect = 16.0f / 9.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000;
    /// The sky: the colour the picture is cleared to before anything is drawn.
    Rgba background{0.53f, 0.71f, 0.88f, 1};
    /// Seconds the picture takes to glide over to this camera when it becomes the main one in
    /// place of another (0: it cuts). Taps are cast from it at once.
    float blendSeconds = 0;

    /// The main camera: the first camera of the scene, in scene order, that is switched on and
    /// whose object is active; nullptr when there is none. Costs what there are cameras, not
    /// objects: the engine's view keeps a list of them.
    static Camera* main(const Scene& scene);
    /// The vertical field of view in degrees on a screen of this aspect (width / height).
    float verticalFieldOfView(float aspect) const { return verticalFieldOfView(fieldOfView, aspect); }
    /// The same for a camera (or a blend of cameras) of this field of view.
    static float verticalFieldOfView(float degrees, float aspect);
    /// The ray from the camera through a screen point (pixels, origin top left).
    Ray screenRay(ScreenPoint point, const ScreenSize& screen) const;
    /// Where a world point appears on the screen; nullopt when it lies behind the camera.
    std::optional<ScreenPoint> worldToScreen(Vec3 world, const ScreenSize& screen) const;

protected:
    void attached() override;

private:
    // Where this camera is listed from the moment it is added; the engine's systems outlive
    // every scene.
    ViewBlend* view_ = nullptr;
};
