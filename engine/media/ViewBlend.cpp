#include "engine/media/ViewBlend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/media/Camera.h"

namespace {
Vec3 mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Normalised linear blend, along the shorter way round; close enough to a slerp for a short glide.
Quat mix(Quat a, Quat b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float s = dot < 0 ? -1.0f : 1.0f;
    Quat q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
           a.w + (s * b.w - a.w) * t};
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return len > 0 ? Quat{q.x / len, q.y / len, q.z / len, q.w / len} : b;
}

// Eases in and out, so the view neither jerks away nor lands with a bump.
float ease(float t) { return t * t * (3 - 2 * t); }

// Whether a walk of the scene, depth first with each object's components in list order, meets
// `a` before `b`. Only the two objects' parent chains and the one sibling list where they part
// are looked at.
bool meetsFirst(const Component& a, const Component& b) {
    const SceneObject& x = a.object();
    const SceneObject& y = b.object();
    if (&x == &y) {
        for (const auto& c : x.components()) {
            if (c.get() == &a) return true;
            if (c.get() == &b) return false;
        }
        return false;
    }
    std::vector<const SceneObject*> chainX;
    std::vector<const SceneObject*> chainY;
    for (const SceneObject* o = &x; o; o = o->parent()) chainX.push_back(o);
    for (const SceneObject* o = &y; o; o = o->parent()) chainY.push_back(o);
    auto ix = chainX.rbegin();
    auto iy = chainY.rbegin();
    const SceneObject* common = nullptr;
    for (; ix != chainX.rend() && iy != chainY.rend() && *ix == *iy; ++ix, ++iy) common = *ix;
    if (ix == chainX.rend()) return true;  // x holds y: a parent comes before its children
    if (iy == chainY.rend()) return false;
    const auto& siblings = common ? common->children() : x.scene().roots();
    for (const SceneObject* s : siblings) {
        if (s == *ix) return true;
        if (s == *iy) return false;
    }
    return false;
}
}  // namespace

Camera* ViewBlend::mainCamera(const Scene& scene) const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        if (&c->scene() != &scene || c->removed() || !c->enabled() || !c->object().activeInHierarchy()) continue;
        if (!best || meetsFirst(*c, *best)) best = c;
    }
    return best;
}

void ViewBlend::cameraGone(const Camera& camera) { std::erase(cameras_, &camera); }

ViewPose ViewPose::of(const Camera& camera) {
    const SceneObject& o = camera.object();
    return {o.position(), o.rotation(), camera.fieldOfView};
}

void ViewBlend::frame(Scene& scene) {
    const Camera* main = Camera::main(scene);
    if (!main) {
        camera_ = nullptr;
        return;
    }
    if (main != camera_) {
        // A glide starts from whatever was shown last, even mid-way through another glide.
        const bool glide = camera_ && main->blendSeconds > 0;
        from_ = shown_;
        elapsed_ = 0;
        duration_ = glide ? main->blendSeconds : 0;
        camera_ = main;
    } else {
        elapsed_ += time_.unscaledDelta();
    }
    const ViewPose target = ViewPose::of(*main);
    if (elapsed_ >= duration_) {
        shown_ = target;
        return;
    }
    const float t = ease(std::clamp(elapsed_ / duration_, 0.0f, 1.0f));
    shown_ = {mix(from_.position, target.position, t), mix(from_.rotation, target.rotation, t),
              from_.fieldOfView + (target.fieldOfView - from_.fieldOfView) * t};
}

ViewPose ViewBlend::shownFor(const Camera& main) const {
    const bool gliding = &main == camera_ && elapsed_ < duration_;
    return gliding ? shown_ : ViewPose::of(main);
}
