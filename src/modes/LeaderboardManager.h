#pragma once

namespace zarn {

// The match scoreboard's statistics; no match scene carries one yet.
class LeaderboardManager {
public:
    static LeaderboardManager* Instance() { return nullptr; }

    void ResetStats(bool /*publish*/) {}
    // The room's players changed.
    void UpdateLeaderboard() {}
};

} // namespace zarn
