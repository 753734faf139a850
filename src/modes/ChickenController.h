#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// A chicken of the side game. Only its type is here yet: leaving a room destroys every one.
class ChickenController : public engine::MonoBehaviour {};

} // namespace zarn
