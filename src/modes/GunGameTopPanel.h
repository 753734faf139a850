#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The gun game's top bar, made under the match clock in gun-game matches.
// For now a refresh draws nothing; the bar's rows come with the gun game.
class GunGameTopPanel : public engine::MonoBehaviour {
public:
    static constexpr const char* TEMPLATE_NAME = "GunGameTopPanel";

    void Refresh() {}
};

} // namespace zarn
