#include "engine/media/Camera.h"

#include <cmath>
#include <numbers>
#include <typeinfo>

#include "engine/core/Scene.h"

namespace {
float tanHalfFov(float degrees) { return std::tan(degrees * std::numbers::pi_v<float> / 360.0f); }

// Scene order, depth first. The view looks this up every frame, so it walks no inactive subtree
// (nothing under an inactive object is active), builds no list and tests each component's type
// by its type id (Camera is final) rather than a cast.
Camera* firstLiveCamera(const SceneObject& o) {
    if (!o.activeInHierarchy()) return nullptr;
    for (const auto& c : o.components())
        if (typeid(*c) == typeid(Camera) && c->enabled() && !c->removed()) return static_cast<Camera*>(c.get());
    for (const SceneObject* child : o.children())
        if (Camera* found = firstLiveCamera(*child)) return found;
    return nullptr;
}
}  // namespace

float Camera::verticalFieldOfView(float degrees, float aspect) {
    if (!(aspect > 0) || aspect >= kFramedAspect) return degrees;
    const float t = tanHalfFov(degrees) * kFramedAspect / aspect;
    return std::atan(t) * 360.0f / std::numbers::pi_v<float>;
}

Camera* Camera::main(const Scene& scene) {
    for (const SceneObject* root : scene.roots())
        if (Camera* found = firstLiveCamera(*root)) return found;
    return nullptr;
}

Ray Camera::screenRay(ScreenPoint point, const ScreenSize& screen) const {
    float aspect = screen.width / screen.height;
    float t = tanHalfFov(verticalFieldOfView(aspect));
    float ndcX = (point.x / screen.width) * 2.0f - 1.0f;
    float ndcY = 1.0f - (point.y / screen.height) * 2.0f;
    Vec3 local{ndcX * t * aspect, ndcY * t, 1.0f};
    const SceneObject& o = object();
    return {o.position(), normalized(o.rotation() * local)};
}

std::optional<ScreenPoint> Camera::worldToScreen(Vec3 world, const ScreenSize& screen) const {
    const SceneObject& o = object();
    Vec3 local = o.rotation().inverse() * (world - o.position());
    if (local.z <= 0) return std::nullopt;
    float aspect = screen.width / screen.height;
    float t = tanHalfFov(verticalFieldOfView(aspect));
    float ndcX = local.x / (local.z * t * aspect);
    float ndcY = local.y / (local.z * t);
    return ScreenPoint{(ndcX + 1.0f) * 0.5f * screen.width, (1.0f - ndcY) * 0.5f * screen.height};
}
