#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The gun-game ladder view of the local player's HUD. Until its rung icons are
// drawn a refresh is only counted.
class GunGameProgress : public engine::MonoBehaviour {
public:
    int refreshes = 0;
    void Refresh() { ++refreshes; }
};

} // namespace zarn
