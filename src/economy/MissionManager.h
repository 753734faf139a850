#pragma once

#include "economy/GameMission.h"

#include <memory>
#include <vector>

namespace zarn {

// The mission service of a scene. No scene carries one, so instance() is null, and no
// mission ever advances.
class MissionManager {
public:
    static MissionManager* instance() { return nullptr; }
    // The overlay's playtime timer reaches it through AlltimeUIManager's
    // onPlaytimeUpdate hook, which the manager fills once a scene carries one.
    void OnPlaytimeUpdate(int /*playtimeAdded*/) {}
    // Headshots and chickens advance no mission.
    void OnGotHeadshot(int /*withClassIndex*/, int /*headshotsToAdd*/) {}
    void OnKilledChicken(int /*chickenType*/, bool /*isPublicMatch*/) {}
    // A match was won; no mission counts it.
    void OnWonGame() {}
    // The active missions' finished-but-not-claimed flags: none, as no mission is active.
    static void GetActiveMissions(std::vector<bool>& finishedButNotClaimed) { finishedButNotClaimed.clear(); }
    // The missions in the order the player works through them; counters are stored by position.
    std::vector<std::shared_ptr<const GameMission>> allMissions;
    // Indices into allMissions of the active missions: none.
    std::vector<int> GetActiveMissions() const { return {}; }
};

} // namespace zarn
