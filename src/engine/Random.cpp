/*
 * Keeps a Mersenne Twister in the object's own byte buffer and draws numbers from it. The
 * constructors build it there with placement new; drawing, seeding and assignment reach it through
 * Generator().
 */
#include "engine/Random.h"

#include "engine/World.h"

#include <new>
#include <random>
#include <type_traits>

namespace engine {

namespace {

// Lets the buffer go away with the object without a destructor call.
static_assert(std::is_trivially_destructible_v<std::mt19937>, "Random needs no destructor of its own");

std::mt19937& Generator(unsigned char* state) { return *std::launder(reinterpret_cast<std::mt19937*>(state)); }
const std::mt19937& Generator(const unsigned char* state) {
    return *std::launder(reinterpret_cast<const std::mt19937*>(state));
}

} // namespace

Random::Random(uint32_t seed) {
    static_assert(sizeof(std::mt19937) <= kStateSize && alignof(std::mt19937) <= alignof(std::max_align_t),
                  "Random's storage holds the generator");
    new (state) std::mt19937(seed);
}

// No generator lives in the new buffer yet, so one is constructed; assignment below can overwrite
// the existing one.
Random::Random(const Random& other) { new (state) std::mt19937(Generator(other.state)); }

Random& Random::operator=(const Random& other) {
    Generator(state) = Generator(other.state);
    return *this;
}

void Random::InitState(uint32_t seed) { Generator(state).seed(seed); }

int Random::Range(int min, int maxExclusive) {
    // An empty range returns without drawing, so the sequence does not advance, and maxExclusive -
    // 1 cannot overflow.
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(Generator(state));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 include both ends.
    return static_cast<float>(Generator(state)() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Random& Random::Current() { return World::Require().random(); }

} // namespace engine
