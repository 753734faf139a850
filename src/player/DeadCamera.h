#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The camera shown after the local player died. Only its type is here yet.
class DeadCamera : public engine::MonoBehaviour {};

} // namespace zarn
