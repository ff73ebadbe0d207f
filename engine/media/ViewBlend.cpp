#include "engine/media/ViewBlend.h"

#include <algorithm>
#include <cmath>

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
}  // namespace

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
