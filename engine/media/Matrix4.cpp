/*
 * Builds and combines the transforms that carry points from object space through world and camera
 * space to clip space. Points are column vectors: in a product the right factor applies first, so
 * a full chain reads projection * view * model.
 */
#include "engine/media/Matrix4.h"

#include <cmath>
#include <numbers>

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
            r.at(row, col) = sum;
        }
    return r;
}

Vec3 Matrix4::transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Matrix4 Matrix4::transform(Vec3 position, Quat rotation, Vec3 scale) {
    // Columns are the rotated axes, each stretched by its scale.
    const Vec3 axes[3] = {rotation * Vec3{scale.x, 0, 0}, rotation * Vec3{0, scale.y, 0}, rotation * Vec3{0, 0, scale.z}};
    Matrix4 r;
    for (int col = 0; col < 3; ++col) {
        r.at(0, col) = axes[col].x;
        r.at(1, col) = axes[col].y;
        r.at(2, col) = axes[col].z;
    }
    r.at(0, 3) = position.x;
    r.at(1, 3) = position.y;
    r.at(2, 3) = position.z;
    return r;
}

Matrix4 Matrix4::view(Vec3 position, Quat rotation) {
    const Quat inverse = rotation.inverse();
    Matrix4 r = transform({}, inverse, Vec3::one());
    // The offset must be turned by the inverse rotation as well, so that the camera's own position
    // lands on the origin.
    Vec3 t = inverse * -position;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Matrix4 Matrix4::perspective(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 halves the angle on its way to radians. At 90 degrees f is 1: a point as
    // high as it is far ahead meets the top edge.
    const float f = 1.0f / std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
    Matrix4 r;
    // A new matrix is the identity, whose last 1 would add to w.
    r.m.fill(0);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // Depth runs from -1 at the near plane to 1 at the far plane; w is the distance ahead.
    r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    // With planes at 1 and 3 the depth row is 2 * z - 3: z 1 gives -1 / 1 = -1, z 3 gives 3 / 3 =
    // 1.
    r.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
    r.at(3, 2) = 1;
    return r;
}

Matrix4 Matrix4::orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane) {
    Matrix4 r;
    r.at(0, 0) = 1 / halfWidth;
    r.at(1, 1) = 1 / halfHeight;
    r.at(2, 2) = 2 / (farPlane - nearPlane);
    // With planes at 1 and 3 depth is z - 2, running from -1 to 1; w stays 1, so nothing shrinks
    // with distance.
    r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}
