#pragma once

#include "engine/Random.h"

namespace zarn {

// The dice of looks only (spins, sizes), apart from the game's own so that
// showing an effect never changes what the game draws next.
engine::Random& CosmeticRandom();

} // namespace zarn
