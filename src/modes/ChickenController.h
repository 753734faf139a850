#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// A chicken of the side game. It neither walks nor dies: it marks the chickens that
// leaving a room destroys.
class ChickenController : public engine::MonoBehaviour {};

} // namespace zarn
