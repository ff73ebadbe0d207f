#pragma once

#include <cmath>
#include <numbers>

#include "engine/core/Math.h"

// The vector steps movement states take towards their targets, exactly as the game defines them.

/// `current` moved towards `target` by at most `maxStep`: the target itself when it is that
/// close (or `current` is already there); a negative `maxStep` moves away from it.
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep) {
    Vec3 d = target - current;
    float q = dot(d, d);
    if (q == 0 || (maxStep >= 0 && q <= maxStep * maxStep)) return target;
    return current + d / std::sqrt(q) * maxStep;
}

/// `v` turned by `degrees` about the unit `axis` (Rodrigues' formula).
inline Vec3 rotateAbout(Vec3 v, float degrees, Vec3 axis) {
    float radians = degrees * std::numbers::pi_v<float> / 180;
    float c = std::cos(radians), s = std::sin(radians);
    return v * c + cross(axis, v) * s + axis * (dot(axis, v) * (1 - c));
}

/// a + t (b - a), t not clamped.
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
