#pragma once

#include "combat/Item.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"

#include <memory>

namespace zarn {

// A dance. Its name is the animator state a character plays and the argument
// that tells the other clients which dance it is.
class Emote : public Item {
public:
    std::shared_ptr<engine::AudioClip> clip; // the music
    engine::Animator::Clip animationClip;    // its length sets how long the dance lasts
    float audioPitch = 1;
    float audioVolume = 0.35f;
    float animationTimeAdd = 0; // seconds added to the clip's length

    const char* TypeName() const override { return "Emote"; }
};

} // namespace zarn
