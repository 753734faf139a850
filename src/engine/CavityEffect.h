#pragma once

#include "engine/MonoBehaviour.h"

namespace engine {

// The screen-space cavity effect of a camera; the game only switches it on or off (enabled).
class CavityEffect : public MonoBehaviour {};

} // namespace engine
