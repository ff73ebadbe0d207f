#pragma once

#include <array>

#include "engine/core/Math.h"

/// A 4 × 4 transform, column-major, as shaders take it. The camera looks along +z of its space.
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    Matrix4 operator*(const Matrix4& o) const;
    /// The point `p` carried through the transform (w = 1, no perspective divide).
    Vec3 transformPoint(Vec3 p) const;

    /// Translation, then rotation, then scale applied to a point: the engine's object transform.
    static Matrix4 transform(Vec3 position, Quat rotation, Vec3 scale);
    /// World to camera space for a camera at `position` turned by `rotation`.
    static Matrix4 view(Vec3 position, Quat rotation);
    /// Camera space (+z forward) to clip space; `fieldOfView` vertical, in degrees.
    static Matrix4 perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);
    /// Camera space to clip space with no perspective: `halfWidth` and `halfHeight` world units
    /// either side of the view's centre, depth from `nearPlane` to `farPlane` ahead.
    static Matrix4 orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane);
};
