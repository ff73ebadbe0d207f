/*
 * Converts between screen pixels and world space for a perspective camera and keeps the camera
 * listed with ViewBlend. Both conversions take their angle from the same aspect rule, so the ray
 * through a pixel and the projection of a world point agree. Attaching enters the camera in the
 * list that the main-camera lookup asks; destruction takes it out.
 */
#include "engine/media/Camera.h"

#include <cmath>
#include <numbers>

#include "engine/core/Scene.h"
#include "engine/media/ViewBlend.h"

namespace {
float tanHalfFov(float degrees) { return std::tan(degrees * std::numbers::pi_v<float> / 360.0f); }
}  // namespace

float Camera::verticalFieldOfView(float degrees, float aspect) {
    // Written as a negation so that a NaN aspect, from a 0 by 0 screen, also returns the angle
    // unwidened.
    if (!(aspect > 0) || aspect >= kFramedAspect) return degrees;
    // Keeps tan(half angle) * aspect constant: 60 degrees at aspect 1 gives 0.577 * 1.778 = 1.026,
    // an angle of about 91.5 degrees.
    const float t = tanHalfFov(degrees) * kFramedAspect / aspect;
    return std::atan(t) * 360.0f / std::numbers::pi_v<float>;
}

Camera::~Camera() {
    // A camera that was never attached has no list to leave.
    if (view_) view_->cameraGone(*this);
}

void Camera::attached() {
    view_ = &scene().systems().require<ViewBlend>();
    view_->cameraAdded(*this);
}

Camera* Camera::main(const Scene& scene) { return scene.systems().require<ViewBlend>().mainCamera(scene); }

Ray Camera::screenRay(ScreenPoint point, const ScreenSize& screen) const {
    float aspect = screen.width / screen.height;
    float t = tanHalfFov(verticalFieldOfView(aspect));
    float ndcX = (point.x / screen.width) * 2.0f - 1.0f;
    // Pixels count downwards and the camera's y upwards, so the top row 0 becomes 1.
    float ndcY = 1.0f - (point.y / screen.height) * 2.0f;
    Vec3 local{ndcX * t * aspect, ndcY * t, 1.0f};
    const SceneObject& o = object();
    return {o.position(), normalized(o.rotation() * local)};
}

std::optional<ScreenPoint> Camera::worldToScreen(Vec3 world, const ScreenSize& screen) const {
    const SceneObject& o = object();
    Vec3 local = o.rotation().inverse() * (world - o.position());
    // Depth 0 is refused too, as the divisions below need a positive distance ahead.
    if (local.z <= 0) return std::nullopt;
    float aspect = screen.width / screen.height;
    float t = tanHalfFov(verticalFieldOfView(aspect));
    float ndcX = local.x / (local.z * t * aspect);
    float ndcY = local.y / (local.z * t);
    return ScreenPoint{(ndcX + 1.0f) * 0.5f * screen.width, (1.0f - ndcY) * 0.5f * screen.height};
}
