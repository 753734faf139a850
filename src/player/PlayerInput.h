#pragma once

#include "engine/World.h"

namespace zarn {

// The player's input. Only the flick fix the device settings set is here yet.
class PlayerInput {
public:
    struct Statics {
        float mouseFlick = 2;
    };
    // Per client, as the input reads it.
    static float& mouseFlick() { return engine::World::Require().Statics<Statics>().mouseFlick; }
};

} // namespace zarn
