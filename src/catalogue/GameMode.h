#pragma once

#include "engine/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace zarn {

/*
  One game mode as authored: its id is what a room carries under "C0", its
  name the one menus show. The modes the code acts on by id are the named
  constants below; every other mode is plain data.
*/
class GameMode {
public:
    static constexpr int DEFAULT_ID = 0;
    static constexpr int PUBLISHED_MAP_ID = 1;
    static constexpr int GUN_GAME_ID = 3;
    static constexpr int PARKOUR_ID = 7;
    static constexpr int BOMB_DEFUSE_ID = 8;
    static constexpr int BATTLE_ROYALE_ID = 9;
    static constexpr int TRICK_ID = 10;
    static constexpr int OWN_MOVEMENT_ID = 11;

    std::string name; // "Battle Royale", "Search And Destroy", "Hardpoint", ...
    float chanceWeight = 1;
    float mobileChanceWeight = 1;
    float vozadaruziChanceWeight = 1;
    float zarnzoneChanceWeight = 1;
    int id = DEFAULT_ID;
    bool canChangeTimerOnPrivateMatches = true;
    bool canChangeMaxPlayersOnPrivateMatches = true;
    std::vector<int> forcesMap; // build indices; empty: any map
    std::string _description;
    int _maxPlayers = 0;
    int _teamSize = 0;
    int matchTimeInSeconds = 300;
    std::shared_ptr<engine::Sprite> sprite;
    std::vector<std::string> weaponList; // the gun game's ladder, by catalogue weapon name
    bool forcePrivate = false;
    bool excludeFromPubs = false;
    bool excludeFromPubsVozadaruzi = false;
    bool excludeFromPubsZarnZone = false;

    // The weight of the random choice in the running edition and platform.
    float ChanceWeight() const;
    // Quick play without a chosen mode never joins this mode in the running edition.
    bool ExcludedFromPubs() const;
    bool IsTeamMode() const { return _teamSize > 0; }
};

using GameModePtr = std::shared_ptr<const GameMode>;

} // namespace zarn
