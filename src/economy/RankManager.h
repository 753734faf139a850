#pragma once

#include <string>

namespace zarn {

// Rating ranks. Until the rank ladder is built no rating has a rank.
class RankManager {
public:
    struct RankInfo {
        int currentRank = -1;
    };
    static RankInfo GetRank(int /*elo*/) { return {}; }
    static std::string RankIndexToName(int /*index*/) { return ""; }
};

} // namespace zarn
