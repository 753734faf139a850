#pragma once

namespace zarn {

// The rank badges of the menu. Nothing to draw until ranks exist.
class RankUIManager {
public:
    static void RefreshRankImages() {}
};

} // namespace zarn
