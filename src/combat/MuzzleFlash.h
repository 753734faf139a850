#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The flash at a muzzle, hidden again after lifeTime. Nothing draws, so it counts its showings.
class MuzzleFlash : public engine::MonoBehaviour {
public:
    float lifeTime = 0.05f;
    bool setRandomRotation = true;
    int shown = 0; // times it was shown

    void Show();

private:
    int showing = 0; // the latest showing; an older timer does not hide a newer flash
};

} // namespace zarn
