#pragma once

#include <cmath>

/// Positions and directions in world space, 32-bit floats; y is up.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// Component-wise product (scales).
constexpr Vec3 scaled(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float length(Vec3 v) { return std::sqrt(dot(v, v)); }
inline float distance(Vec3 a, Vec3 b) { return length(a - b); }
/// The unit vector along v; the zero vector stays zero.
inline Vec3 normalized(Vec3 v) {
    float len = length(v);
    return len > 0 ? v / len : Vec3{};
}

/// A rotation quaternion (x, y, z vector part, w scalar part).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {}; }
    /// Rotation of `degrees` about `axis` (any length but zero).
    static Quat angleAxis(float degrees, Vec3 axis);
    /// Euler angles in degrees, applied about z, then x, then y (the level editor's order).
    static Quat euler(Vec3 degrees);
    /// The rotation whose forward (+z) points along `forward` and whose up leans to `up`.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    /// Euler angles in degrees (each 0..360), the inverse of `euler`.
    Vec3 eulerAngles() const;
    constexpr bool operator==(const Quat&) const = default;
};

/// A colour, four floats in 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr bool operator==(const Rgba&) const = default;
};

/// A ray from `origin` along the unit vector `direction`.
struct Ray {
    Vec3 origin;
    Vec3 direction;
};
