#include "engine/Random.h"

#include "engine/World.h"

namespace engine {

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(gen);
}

float Random::value() {
    // 24 random bits over 2^24 - 1 include both ends.
    return static_cast<float>(gen() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Random& Random::Current() { return World::Require().random(); }

} // namespace engine
