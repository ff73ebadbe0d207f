/*
 * Builds, combines and reads back rotations held as unit quaternions. euler composes three
 * angleAxis turns and eulerAngles takes such a product apart again, while lookRotation goes
 * through a rotation matrix. Angles are degrees outside, radians inside.
 */
#include "engine/core/Math.h"

#include <numbers>

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A hair below zero rounds up to 360 in the addition.
    return d >= 360.0f ? 0.0f : d;
}
}  // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = normalized(axis);
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
    // z first, then x, then y: q = qy * qx * qz
    return angleAxis(d.y, Vec3::up()) * angleAxis(d.x, Vec3::right()) * angleAxis(d.z, Vec3::forward());
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalized(forward);
    if (length(f) == 0) return identity();
    Vec3 r = normalized(cross(up, f));
    // An up parallel to f gives a zero cross product, so +z stands in for it, and +x becomes r
    // when f lies along z too.
    if (length(r) == 0) r = normalized(cross(Vec3::forward(), f));
    if (length(r) == 0) r = Vec3::right();
    Vec3 u = cross(f, r);
    // rotation matrix columns r, u, f
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each case divides by four times a component that is large there, which keeps s away from
    // zero. Facing -z gives trace -1, m11 = 1 and s = 4, so q is (0, 1, 0, 0), a half turn about
    // y.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    // Expands q * v * inverse(q) into two cross products, which holds only for a unit quaternion.
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Vec3 Quat::eulerAngles() const {
    // Inverse of q = qy * qx * qz.
    float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // From about 89.2 degrees of x, the y and z turns share nearly the same axis, so the whole
    // turn goes to y and z is 0. This also keeps values rounded above 1 out of asin.
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}
