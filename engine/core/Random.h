#pragma once

#include <cstdint>
#include <random>

#include "engine/core/Math.h"

/// Seeded uniform random numbers, one generator for the process so a seed replays a run.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : generator_(seed) {}
    void reseed(std::uint32_t seed) { generator_.seed(seed); }
    /// Uniform float in [0, 1].
    float value();
    /// Uniform float in [min, max].
    float range(float min, float max);
    /// Uniform integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    /// Uniform point inside the unit sphere.
    Vec3 insideUnitSphere();

private:
    std::mt19937 generator_;
};
