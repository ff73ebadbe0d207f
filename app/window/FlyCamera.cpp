/*
 * Keeps a free view as a position plus yaw and pitch in degrees. Dragging changes the angles, and
 * advance and view build the same rotation from them, so flight follows what is seen.
 */
#include "app/window/FlyCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
// Straight up or down would lose the yaw.
constexpr float kSteepest = 89;
}  // namespace

void FlyCamera::startAt(Vec3 position, Quat rotation) {
    position_ = position;
    // Keys held in an earlier flight would otherwise keep moving the camera.
    std::fill(std::begin(held_), std::end(held_), false);
    const Vec3 f = normalized(rotation * Vec3::forward());
    yaw_ = std::atan2(f.x, f.z) * kDegrees;
    // The inner clamp keeps a rounding error past 1 from turning asin into NaN. The sign flips
    // because positive pitch looks down: f.y = 0.5 gives -30.
    pitch_ = std::clamp(-std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kDegrees, -kSteepest, kSteepest);
}

void FlyCamera::drag(float dx, float dy) {
    yaw_ = std::fmod(yaw_ + dx * kTurn, 360.0f);
    pitch_ = std::clamp(pitch_ + dy * kTurn, -kSteepest, kSteepest);
}

void FlyCamera::advance(float seconds) {
    const Quat turn = Quat::euler({pitch_, yaw_, 0});
    const Vec3 forward = turn * Vec3::forward(), right = turn * Vec3{1, 0, 0};
    auto held = [&](Direction d) { return held_[static_cast<int>(d)] ? 1.0f : 0.0f; };
    // Opposite keys cancel out.
    const Vec3 along = forward * (held(Direction::Forward) - held(Direction::Back)) +
                       right * (held(Direction::Right) - held(Direction::Left)) +
                       Vec3::up() * (held(Direction::Up) - held(Direction::Down));
    position_ = position_ + along * (kSpeed * seconds);
}

ViewPoint FlyCamera::view() const {
    ViewPoint v;
    v.position = position_;
    v.rotation = Quat::euler({pitch_, yaw_, 0});
    return v;
}
