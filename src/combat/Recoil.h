#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The view kick of the local player's shots: the recoil value that widens the
// crosshair. No shot raises it.
class Recoil : public engine::MonoBehaviour {
public:
    float currentRecoil = 0;
};

} // namespace zarn
