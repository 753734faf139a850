#pragma once

#include "engine/MonoBehaviour.h"

#include <string>

namespace zarn {

// A blast's flash and smoke; goes back to the pool `life` seconds after it starts.
class ExplosionEffect : public engine::MonoBehaviour {
public:
    static constexpr const char* kTemplate = "ExplosionEffect";
    float life = 4;
    int useSoundWorkaround = -1; // an index into the preloaded clips; -1: the effect's own sound
    int playedClip = -1;          // the preloaded clip its sound took; -1: none

    void Start() override;
    void OnEnable() override;

private:
    int showing = 0; // the latest spawn; a timer of an earlier one does nothing
};

} // namespace zarn
