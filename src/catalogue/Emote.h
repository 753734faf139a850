#pragma once

#include "catalogue/Item.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"

#include <memory>
#include <string>

namespace zarn {

// A dance. Its name is the animator state a character plays and the argument
// that tells the other clients which dance it is. The first dance of the list
// is every player's.
class Emote : public Item {
public:
    std::shared_ptr<engine::AudioClip> clip; // the music
    engine::Animator::Clip animationClip;    // its length sets how long the dance lasts
    float audioPitch = 1;
    float audioVolume = 0.35f;
    float animationTimeAdd = 0; // seconds added to the clip's length

    const char* TypeName() const override { return "Emote"; }

    std::string HasItKey() const override { return KeyWithIndex("emote", CatalogueIndex()); }
    std::string IsCurrentKey() const override { return "emote"; }
    // A dance missing from the list counts as owned too.
    int AmountHave() const override { return CatalogueIndex() <= 0 ? 1 : Item::AmountHave(); }
};

} // namespace zarn
