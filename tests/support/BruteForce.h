#pragma once

// What the brute-force accuracy tests share: vectors in double precision, independent of the
// engine's float math, and seeded random points, directions and turns.

#include <cmath>
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

struct D3 {
    double x = 0, y = 0, z = 0;
    D3() = default;
    D3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    explicit D3(Vec3 v) : x(v.x), y(v.y), z(v.z) {}
    D3 operator+(D3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator-(D3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};
inline double dotD(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline D3 crossD(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double lengthD(D3 a) { return std::sqrt(dotD(a, a)); }

/// Seeded random geometry for scenes and probes.
struct RandomGeometry {
    explicit RandomGeometry(std::uint32_t seed) : random(seed) {}
    std::mt19937 random;
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    Vec3 point(float extent) { return {uniform(-extent, extent), uniform(-extent, extent), uniform(-extent, extent)}; }
    /// A unit direction, uniform over the sphere.
    Vec3 direction() {
        for (;;) {
            Vec3 v = point(1);
            if (float len = length(v); len > 0.1f && len <= 1) return v / len;
        }
    }
    Quat turn() { return Quat::angleAxis(uniform(0, 360), direction()); }
};
