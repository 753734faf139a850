#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"

namespace zarn {

// A chicken of the side game. It does not walk yet: it marks the chickens that
// leaving a room destroys, and a hit kills it for the score it is worth.
class ChickenController : public engine::MonoBehaviour {
public:
    int worth = 10; // a plain chicken

    // Kills the chicken and gives the score it is worth.
    void Die(int& scoreToGive) {
        scoreToGive = worth;
        world().Destroy(gameObject());
    }
};

} // namespace zarn
