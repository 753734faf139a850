#pragma once

#include "engine/Vector3.h"

#include <vector>

namespace zarn {

// A path the side game's chickens walk along; a chicken starts at one of its points.
struct ChickenLine {
    std::vector<engine::Vector3> movePoints;
};

} // namespace zarn
