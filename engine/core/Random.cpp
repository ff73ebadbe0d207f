#include "engine/core/Random.h"

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator_); }

float Random::range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(generator_);
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min + 1) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(generator_);
}

Vec3 Random::insideUnitSphere() {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (;;) {
        Vec3 p{d(generator_), d(generator_), d(generator_)};
        if (dot(p, p) <= 1.0f) return p;
    }
}
