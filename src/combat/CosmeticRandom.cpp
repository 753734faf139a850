/*
 * Hands out the current world's cosmetic dice, which start from a fixed seed.
 */
#include "combat/CosmeticRandom.h"

#include "engine/World.h"

namespace zarn {

namespace {
struct CosmeticDice {
    engine::Random random{0x5eed};
};
} // namespace

engine::Random& CosmeticRandom() { return engine::World::CurrentStatics<CosmeticDice>().random; }

} // namespace zarn
