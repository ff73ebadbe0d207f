#pragma once

#include <cstdint>
#include <random>

#include "engine/core/Math.h"

/// Seeded uniform random numbers, one generator for the process so a seed replays a run.
/// The generator (mt19937) is bit-exact by the standard; the draws from it are our own, since the
/// standard distributions differ between libraries and a recording must replay everywhere.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : generator_(seed) {}
    void reseed(std::uint32_t seed) { generator_.seed(seed); }
    /// Uniform float in [0, 1), from the top 24 bits of one draw.
    float value();
    /// Uniform float in [min, max].
    float range(float min, float max);
    /// Uniform integer in [min, maxExclusive), without modulo bias; min when the range is empty.
    int range(int min, int maxExclusive);
    /// Uniform point inside the unit sphere.
    Vec3 insideUnitSphere();

private:
    std::uint32_t bits() { return static_cast<std::uint32_t>(generator_()); }

    std::mt19937 generator_;
};
