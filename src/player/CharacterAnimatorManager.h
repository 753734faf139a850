#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The emote and animation relay of a player object. Only the emote stop that
// pause and damage ask for is here yet; until emotes play, stops are counted.
class CharacterAnimatorManager : public engine::MonoBehaviour {
public:
    void ForceStopDance() { ++forcedDanceStops; }
    int forcedDanceStops = 0;
};

} // namespace zarn
