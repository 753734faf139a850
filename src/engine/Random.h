#pragma once

#include <cstdint>
#include <random>

namespace engine {

// One seedable generator per client.
class Random {
public:
    explicit Random(uint32_t seed = 1) : gen(seed) {}
    void InitState(uint32_t seed) { gen.seed(seed); }

    // Whole number in min .. max-1 (min when max <= min).
    int Range(int min, int maxExclusive);
    // Number in min .. max, both ends included.
    float Range(float min, float max);
    // Number in 0 .. 1, both ends included.
    float value();

    static Random& Current();

private:
    std::mt19937 gen;
};

} // namespace engine
