#pragma once

#include "engine/World.h"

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

    // The local player's match score and kills. Until the scoreboard exists
    // every client keeps them here, so kill scoring can be read back.
    struct Tally {
        int score = 0;
        int kills = 0;
        int publicKills = 0; // kills in rooms listed in the lobby
    };
    static Tally& Local() { return engine::World::Require().Statics<Tally>(); }
    static void AddScore(int score) { Local().score += score; }
    static void AddLocalScoreAndKill(int score, bool isPublicMatch) {
        Tally& t = Local();
        t.score += score;
        ++t.kills;
        if (isPublicMatch) ++t.publicKills;
    }
};

} // namespace zarn
