#pragma once

#include "services/realtime/Value.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

/*
  Every key of a room's and a player's custom properties, with readers that
  know each key's type.
  Rule: a value travels with its exact type and a reader tests that type; an
  int key holding a double, a string or anything else reads as missing. The
  few readers that accept more have their own function.
*/
class RoomProperties {
public:
    using Hashtable = services::realtime::Hashtable;
    using Value = services::realtime::Value;

    // Room keys; "C0" and "C1" are listed in the lobby, "C3" in published-map rooms.
    static constexpr const char* GAME_MODE_KEY = "C0";
    static constexpr const char* MAP_KEY = "C1";
    static constexpr const char* MATCH_TIME_KEY = "C2";
    static constexpr const char* CUSTOM_MAP_ID_KEY = "C3";
    static constexpr const char* CUSTOM_MAP_ID_KEY_FOR_INROOM = "C4";
    static constexpr const char* LOBBY_KEY = "Lobby";   // bool: the room is a party
    static constexpr const char* LEADER_KEY = "Leader"; // string: the party leader's user id
    static constexpr const char* REDIRECT_KEY = "redirect";   // string: lower-case room name
    static constexpr const char* START_TIME_KEY = "startTime"; // double, network time
    static constexpr const char* NEXT_MAPS_KEY = "nextMaps";   // see NextMaps
    static constexpr const char* GAME_STATE_KEY = "GameState"; // int
    static constexpr const char* GAME_STATE_CHANGE_REASON_KEY = "GameStateChangeReason"; // string
    static constexpr const char* EXTRA_PARAMS_KEY = "ExtraParams";       // table
    static constexpr const char* ROUND_START_TIME_KEY = "RoundStartTime"; // double, network time
    static constexpr const char* START_AFTER_TIME_KEY = "StartAfterTime"; // float
    static constexpr const char* CURRENT_ROUND_KEY = "CurrentRound";     // int
    static constexpr const char* MAP_CONFIG_TOKEN_KEY = "mapConfigToken"; // string

    // Player keys, each written by its owner only; ints unless noted.
    static constexpr const char* WEAPON_INDEX_KEY = "weaponIndex";
    static constexpr const char* WEAPON_SKIN_INDEX_KEY = "weaponSkinIndex";
    static constexpr const char* CHARACTER_SKIN_INDEX_KEY = "characterSkinIndex";
    static constexpr const char* HAT_INDEX_KEY = "hatIndex";
    static constexpr const char* LEVEL_KEY = "level";
    static constexpr const char* UID_KEY = "uid";   // string, empty when signed out
    static constexpr const char* RANK_KEY = "rank"; // string
    static constexpr const char* PFP_KEY = "pfp";
    static constexpr const char* PLAYER_VIEW_ID_KEY = "playerViewId";
    static constexpr const char* CURRENT_WEP_INDEX_KEY = "currentWepIndex";
    static constexpr const char* SCORE_KEY = "score";
    static constexpr const char* KILLS_KEY = "kills";
    static constexpr const char* DEATHS_KEY = "deaths";
    static constexpr const char* ZP_KEY = "zp";
    static constexpr const char* DAMAGE_KEY = "damage";
    static constexpr const char* ZARNSTRIKE_DAMAGE_KEY = "zarnstrikedamage";
    static constexpr const char* ZARNSTRIKE_KILLS_KEY = "zarnstrikekills";
    static constexpr const char* PLANTED_BOMB_KEY = "plantedBomb";
    static constexpr const char* DEFUSED_BOMB_KEY = "defusedBomb";
    static constexpr const char* LAST_ALIVE_KEY = "LastAlive"; // double, network time

    // "C1" of a room that plays a published map.
    static constexpr int PUBLISHED_MAP = -1;
    // "hatIndex" of a player without a hat.
    static constexpr int NO_HAT = -1;

    static constexpr int NEXT_MATCH_CHOICES = 3;
    static constexpr int TEAM_SCORE_KEYS = 4;

    // The three choices of the next match: map build indices and, in step, mode ids;
    // -1 marks a choice that is not offered.
    struct NextMaps {
        std::array<int, NEXT_MATCH_CHOICES> maps{};
        std::array<int, NEXT_MATCH_CHOICES> modes{};
        bool operator==(const NextMaps&) const = default;
    };

    static std::optional<int> GetInt(const Hashtable& properties, std::string_view key);
    static std::optional<bool> GetBool(const Hashtable& properties, std::string_view key);
    static std::optional<std::string> GetString(const Hashtable& properties, std::string_view key);
    static std::optional<double> GetDouble(const Hashtable& properties, std::string_view key);
    static std::optional<float> GetFloat(const Hashtable& properties, std::string_view key);
    static std::optional<Hashtable> GetTable(const Hashtable& properties, std::string_view key);

    // "C1" as the room browser reads it: it also accepts a byte, which every
    // other reader counts as no valid map.
    static std::optional<int> GetRoomBrowserMap(const Hashtable& properties);

    // "nextMaps": two int arrays of one to three entries each (a forced mode with
    // fewer maps writes a shorter maps row); entries a row lacks read as -1.
    // Any other shape, or an entry that is neither -1 nor a map of the scene
    // table (resp. a mode id), reads as missing and is logged: another player wrote it.
    static std::optional<NextMaps> GetNextMaps(const Hashtable& properties);
    static Value NextMapsValue(const NextMaps& next);

    // "map0votes".."map2votes"; nothing for another choice.
    static std::optional<std::string> MapVotesKey(int choice);
    // "T1S".."T4S" by team number 1..4; nothing for another number.
    static std::optional<std::string> TeamScoreKey(int team);
    // Team "t" scores under "T1S", team "ct" under "T2S"; nothing for another name.
    static std::optional<std::string> TeamScoreKeyOf(std::string_view teamName);

    // The keys a room lists in the lobby, so lobby filters can see them.
    static std::vector<std::string> MatchLobbyListing();
    static std::vector<std::string> PublishedMapLobbyListing();
};

} // namespace zarn
