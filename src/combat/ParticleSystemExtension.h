#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// A particle system that plays while isPlaying, as the flamethrower and the speed
// effect set it. Nothing draws, so it counts the starts it was asked for.
class ParticleSystemExtension : public engine::MonoBehaviour {
public:
    bool isPlaying() const { return _isPlaying; }
    void setIsPlaying(bool value);
    int plays = 0; // times the system was started

    void Start() override;

private:
    void Apply();
    bool _isPlaying = false;
    bool systemPlaying = false;
};

} // namespace zarn
