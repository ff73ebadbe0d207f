#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Math.h"

inline void expectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Two rotations are the same when they turn the axes alike (q and -q are one rotation).
inline void expectSameRotation(Quat actual, Quat expected, const std::string& what) {
    for (Vec3 axis : {Vec3::right(), Vec3::up(), Vec3::forward()}) expectNear(actual * axis, expected * axis, what);
}
