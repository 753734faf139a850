#pragma once

namespace zarn {

// The match scoreboard's statistics; no match scene carries one yet.
class LeaderboardManager {
public:
    static LeaderboardManager* Instance() { return nullptr; }

    void ResetStats(bool /*publish*/) {}
    // The room's players changed.
    void UpdateLeaderboard() {}
    // The local player's spawns, deaths and score; counted once the scoreboard is built.
    void OnMyPlayerSpawned() {}
    void OnMyPlayerDied() {}
    void AddScoreAndKill(int /*score*/, bool /*isPublicMatch*/) {}
};

} // namespace zarn
