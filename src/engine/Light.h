#pragma once

#include "engine/MonoBehaviour.h"

namespace engine {

enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

// A light of the scene. Nothing is lit; the game reads and sets its shadow mode.
class Light : public MonoBehaviour {
public:
    LightShadows shadows = LightShadows::None;
};

} // namespace engine
