#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Pointer.h"

class Scene;

/// A perspective camera looking along its object's forward (+z).
class Camera final : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60;
    float nearPlane = 0.3f;
    float farPlane = 1000;
    /// The sky: the colour the picture is cleared to before anything is drawn.
    Rgba background{0.53f, 0.71f, 0.88f, 1};
    /// Seconds the picture takes to glide over to this camera when it becomes the main one in
    /// place of another (0: it cuts). Taps are cast from it at once.
    float blendSeconds = 0;

    /// The main camera: the first camera of the scene, in scene order, that is switched on and
    /// whose object is active; nullptr when there is none.
    static Camera* main(const Scene& scene);
    /// The ray from the camera through a screen point (pixels, origin top left).
    Ray screenRay(ScreenPoint point, const ScreenSize& screen) const;
    /// Where a world point appears on the screen; nullopt when it lies behind the camera.
    std::optional<ScreenPoint> worldToScreen(Vec3 world, const ScreenSize& screen) const;
};
