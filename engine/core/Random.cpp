#include "engine/core/Random.h"

#include <algorithm>

float Random::value() { return static_cast<float>(bits() >> 8) * 0x1p-24f; }

float Random::range(float min, float max) {
    if (max <= min) return min;
    // The product of two floats is exact in a double, so a fused multiply-add gives the same
    // result as a separate one: no compiler's contraction can change the draw.
    const float span = max - min;
    const double at = static_cast<double>(min) + static_cast<double>(span) * static_cast<double>(value());
    return std::min(static_cast<float>(at), max);
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min + 1) return min;
    // Multiply-and-shift with rejection of the few low products that would favour some values.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    std::uint64_t product = std::uint64_t{bits()} * span;
    if (static_cast<std::uint32_t>(product) < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (static_cast<std::uint32_t>(product) < threshold) product = std::uint64_t{bits()} * span;
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (dot(p, p) <= 1.0f) return p;
    }
}
