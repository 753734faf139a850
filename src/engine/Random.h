#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// One seedable generator per client.
class Random {
public:
    explicit Random(uint32_t seed = 1);
    Random(const Random& other);
    Random& operator=(const Random& other);
    void InitState(uint32_t seed);

    // Whole number in min .. max-1 (min when max <= min).
    int Range(int min, int maxExclusive);
    // Number in min .. max, both ends included.
    float Range(float min, float max);
    // Number in 0 .. 1, both ends included.
    float value();

    static Random& Current();

private:
    // The standard 32-bit Mersenne Twister, kept in place here so that the
    // header, which every world includes, need not bring in <random>.
    static constexpr std::size_t kStateSize = 5000;
    alignas(std::max_align_t) unsigned char state[kStateSize];
};

} // namespace engine
