#pragma once

#include "engine/MonoBehaviour.h"

namespace engine {

// The scene's post-processing settings. Nothing is drawn; only the switches the
// game turns are kept.
class PostProcessVolume : public MonoBehaviour {
public:
    bool motionBlur = false;
};

} // namespace engine
