#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// Destroys its object `afterTime` seconds of game time after it starts. A
// molotov's fire tells the player controller when it burns out.
class DestoryAfterTime : public engine::MonoBehaviour {
public:
    float afterTime = 10;
    bool isMolotov = false;

    void Start() override;
    void OnDestroy() override;
};

} // namespace zarn
