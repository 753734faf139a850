#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The view kick of the local player's shots. Only the recoil value that widens
// the crosshair is here yet; no shot raises it so far.
class Recoil : public engine::MonoBehaviour {
public:
    float currentRecoil = 0;
};

} // namespace zarn
