#pragma once

#include "engine/MonoBehaviour.h"

namespace engine {

// Post-processing of one camera; the game only switches it on or off (enabled).
class PostProcessLayer : public MonoBehaviour {};

} // namespace engine
