#pragma once

#include "economy/GameMission.h"

#include <memory>
#include <vector>

namespace zarn {

// The mission service of a scene; no scene carries one yet.
class MissionManager {
public:
    static MissionManager* instance() { return nullptr; }
    // The overlay's playtime timer reaches it through AlltimeUIManager's
    // onPlaytimeUpdate hook, which the manager fills once a scene carries one.
    void OnPlaytimeUpdate(int /*playtimeAdded*/) {}
    // Headshot and chicken missions advance once missions are built.
    void OnGotHeadshot(int /*withClassIndex*/, int /*headshotsToAdd*/) {}
    void OnKilledChicken(int /*chickenType*/, bool /*isPublicMatch*/) {}
    // A match was won; the win missions count it once missions are built.
    void OnWonGame() {}
    // The active missions' finished-but-not-claimed flags; none until missions are built.
    static void GetActiveMissions(std::vector<bool>& finishedButNotClaimed) { finishedButNotClaimed.clear(); }
    // The missions in the order the player works through them; counters are stored by position.
    std::vector<std::shared_ptr<const GameMission>> allMissions;
    // Indices into allMissions of the active missions; none until missions are built.
    std::vector<int> GetActiveMissions() const { return {}; }
};

} // namespace zarn
