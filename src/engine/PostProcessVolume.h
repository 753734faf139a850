#pragma once

#include "engine/MonoBehaviour.h"

#include <memory>

namespace engine {

// The colour grading of a profile, in the settings' own units.
struct ColorGrading {
    float saturation = 0;
    float contrast = 0;
    float temperature = 0;
    float brightness = 0;
};

struct PostProcessProfile {
    std::shared_ptr<ColorGrading> colorGrading; // none: the profile grades nothing
};

// The scene's post-processing settings. Nothing is drawn; only the switches the
// game turns are kept.
class PostProcessVolume : public MonoBehaviour {
public:
    bool motionBlur = false;
    std::shared_ptr<PostProcessProfile> profile;
};

} // namespace engine
