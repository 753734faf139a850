#pragma once

#include <string>

namespace zarn {

// One row of a leaderboard: an account id (or a clan name) and its value.
struct LeaderboardSlot {
    std::string Name;
    float Value = 0;
    bool IsClan = false;

    bool operator==(const LeaderboardSlot&) const = default;
};

} // namespace zarn
