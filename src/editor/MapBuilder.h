#pragma once

#include "engine/World.h"

namespace zarn {

// The map editor. Only whether a playtest of the edited map runs is here yet.
class MapBuilder {
public:
    struct Statics {
        bool isPlaytestingRn = false;
    };
    static bool& isPlaytestingRn() { return engine::World::Require().Statics<Statics>().isPlaytestingRn; }
};

} // namespace zarn
