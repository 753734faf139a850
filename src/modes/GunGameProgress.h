#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The gun-game ladder view of the local player's HUD. It draws no rung icons: a
// refresh is only counted.
class GunGameProgress : public engine::MonoBehaviour {
public:
    int refreshes = 0;
    void Refresh() { ++refreshes; }
};

} // namespace zarn
