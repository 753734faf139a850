#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The drivable vehicle. Only its type is here yet: the movement model hands the
// body over to it while the player drives.
class ATV : public engine::MonoBehaviour {};

} // namespace zarn
