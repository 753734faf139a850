#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The match scene's map description. Only the texture removal switch is here yet.
class MapInfo : public engine::MonoBehaviour {
public:
    bool removingTextures = false;

    void StartRemovingTextures() { removingTextures = true; }
};

} // namespace zarn
