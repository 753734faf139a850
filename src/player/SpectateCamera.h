#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The free camera of a spectating client. Only its type is here yet.
class SpectateCamera : public engine::MonoBehaviour {};

} // namespace zarn
