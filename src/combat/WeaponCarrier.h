#pragma once

#include "engine/World.h"

#include <algorithm>

namespace zarn {

// The content catalogue. Until the catalogue loads from content it knows only the
// sizes of its hat and emote lists, which the stored indexes are clamped to.
class WeaponCarrier {
public:
    struct CatalogueSizes {
        int hats = 0;
        int emotes = 0;
    };
    static CatalogueSizes& Sizes() { return engine::World::Require().Statics<CatalogueSizes>(); }

    // -1 (no hat) .. last hat index.
    static int SafeHatIndex(int index) { return std::clamp(index, -1, std::max(-1, Sizes().hats - 1)); }
    // 0 .. last emote index.
    static int SafeEmoteIndex(int index) { return std::clamp(index, 0, std::max(0, Sizes().emotes - 1)); }
};

} // namespace zarn
