#pragma once

#include "engine/MonoBehaviour.h"

#include <string>

namespace zarn {

// Lets an authored object play one of the audio manager's named sounds, from a
// control binding or each time the object is enabled.
class AudioSourceRefferer : public engine::MonoBehaviour {
public:
    std::string soundName;
    bool playOnEnable = false;

    // Plays soundName when an audio manager exists.
    void Play();

    void OnEnable() override;
};

} // namespace zarn
