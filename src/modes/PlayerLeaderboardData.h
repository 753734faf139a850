#pragma once

#include <string>

namespace zarn {

// One scoreboard row, read from a player's properties in the room.
struct PlayerLeaderboardData {
    static constexpr int NO_TEAM = -1;

    std::string name; // the local player's carries " <alpha=#50>(You)"
    std::string userID;
    int kills = 0;
    int deaths = 0;
    int score = 0;
    int zp = 0;
    int teamId = NO_TEAM;
    int actorNum = 0;
};

} // namespace zarn
