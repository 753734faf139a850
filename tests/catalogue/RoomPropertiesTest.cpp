/*
 * Pins down the names and value types of the properties that players share through a room's table.
 * Tables are filled with literal key names and read back through the constants and typed readers
 * of RoomProperties, so a renamed key or a loosened type shows up. The nextMaps value gets the
 * closest look: it is written, merged, read back, refused when malformed and padded when short.
 * The last tests cover the keys built from a number or a team name, which have no value outside
 * their range.
 */
#include "catalogue/RoomProperties.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zarn {
namespace {

using services::realtime::Hashtable;
using services::realtime::Value;
using P = RoomProperties;

enum class Kind { Int, Bool, String, Double, Float, Table };

// Every reader that sees `key`; exact typing means at most one.
std::vector<Kind> ReadersOf(const Hashtable& table, const char* key) {
    // The hits are gathered in the order of the enumerators. GetInt returns an optional, so the
    // test is for presence and a stored 0 would count as well.
    std::vector<Kind> hits;
    if (P::GetInt(table, key)) hits.push_back(Kind::Int);
    if (P::GetBool(table, key)) hits.push_back(Kind::Bool);
    if (P::GetString(table, key)) hits.push_back(Kind::String);
    if (P::GetDouble(table, key)) hits.push_back(Kind::Double);
    if (P::GetFloat(table, key)) hits.push_back(Kind::Float);
    if (P::GetTable(table, key)) hits.push_back(Kind::Table);
    return hits;
}

// The number and string samples all spell seven, so a reader that converted between types would
// find a plausible value and be caught.
Value SampleOf(Kind kind) {
    switch (kind) {
    case Kind::Int: return 7;
    case Kind::Bool: return true;
    case Kind::String: return "7";
    case Kind::Double: return 7.0;
    case Kind::Float: return 7.0f;
    case Kind::Table: return Hashtable{{"bombSite", 1}};
    }
    // Reached for a value that is none of the enumerators, so the function still returns
    // something.
    return {};
}

// Pairs the constant used by the code with the literal text expected in the table. Clients find
// each other's properties by this text, so changing it cuts off those that still use the old one.
struct KeyRow {
    const char* constant;
    const char* name;
    Kind kind;
};

const KeyRow keyRows[] = {
    {P::GAME_MODE_KEY, "C0", Kind::Int},
    {P::MAP_KEY, "C1", Kind::Int},
    {P::MATCH_TIME_KEY, "C2", Kind::Int},
    {P::CUSTOM_MAP_ID_KEY, "C3", Kind::Int},
    {P::CUSTOM_MAP_ID_KEY_FOR_INROOM, "C4", Kind::String},
    {P::LOBBY_KEY, "Lobby", Kind::Bool},
    {P::LEADER_KEY, "Leader", Kind::String},
    {P::REDIRECT_KEY, "redirect", Kind::String},
    {P::START_TIME_KEY, "startTime", Kind::Double},
    {P::GAME_STATE_KEY, "GameState", Kind::Int},
    {P::GAME_STATE_CHANGE_REASON_KEY, "GameStateChangeReason", Kind::String},
    {P::EXTRA_PARAMS_KEY, "ExtraParams", Kind::Table},
    {P::ROUND_START_TIME_KEY, "RoundStartTime", Kind::Double},
    {P::START_AFTER_TIME_KEY, "StartAfterTime", Kind::Float},
    {P::CURRENT_ROUND_KEY, "CurrentRound", Kind::Int},
    {P::MAP_CONFIG_TOKEN_KEY, "mapConfigToken", Kind::String},
    {P::WEAPON_INDEX_KEY, "weaponIndex", Kind::Int},
    {P::WEAPON_SKIN_INDEX_KEY, "weaponSkinIndex", Kind::Int},
    {P::CHARACTER_SKIN_INDEX_KEY, "characterSkinIndex", Kind::Int},
    {P::HAT_INDEX_KEY, "hatIndex", Kind::Int},
    {P::LEVEL_KEY, "level", Kind::Int},
    {P::UID_KEY, "uid", Kind::String},
    {P::RANK_KEY, "rank", Kind::String},
    {P::PFP_KEY, "pfp", Kind::Int},
    {P::PLAYER_VIEW_ID_KEY, "playerViewId", Kind::Int},
    {P::CURRENT_WEP_INDEX_KEY, "currentWepIndex", Kind::Int},
    {P::SCORE_KEY, "score", Kind::Int},
    {P::KILLS_KEY, "kills", Kind::Int},
    {P::DEATHS_KEY, "deaths", Kind::Int},
    {P::ZP_KEY, "zp", Kind::Int},
    {P::DAMAGE_KEY, "damage", Kind::Int},
    {P::ZARNSTRIKE_DAMAGE_KEY, "zarnstrikedamage", Kind::Int},
    {P::ZARNSTRIKE_KILLS_KEY, "zarnstrikekills", Kind::Int},
    {P::PLANTED_BOMB_KEY, "plantedBomb", Kind::Int},
    {P::DEFUSED_BOMB_KEY, "defusedBomb", Kind::Int},
    {P::LAST_ALIVE_KEY, "LastAlive", Kind::Double},
};

// Each key is stored as each of the six types in turn, and just the reader of the stored type may
// answer. An int 7, for instance, must be invisible to GetDouble and GetFloat.
TEST(RoomPropertiesTest, EveryKeyReadsOnlyAsItsOwnType) {
    const Kind kinds[] = {Kind::Int, Kind::Bool, Kind::String, Kind::Double, Kind::Float, Kind::Table};
    for (const KeyRow& row : keyRows) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.constant, row.name);
        for (Kind stored : kinds) {
            // Stored under the literal name and read through the constant, so the lookup itself
            // also depends on the two being equal.
            Hashtable table{{row.name, SampleOf(stored)}};
            EXPECT_EQ(ReadersOf(table, row.constant), std::vector<Kind>{stored});
        }
        EXPECT_TRUE(ReadersOf(Hashtable{}, row.constant).empty());
    }
}

// GetRoomBrowserMap accepts a byte or an int under C1 and gives 4 for both. A double is still
// refused, and a value under C0 is not looked at.
TEST(RoomPropertiesTest, OnlyTheRoomBrowserReadsAByteMap) {
    Hashtable byteMap{{"C1", std::uint8_t{4}}};
    EXPECT_EQ(P::GetRoomBrowserMap(byteMap), 4);
    EXPECT_EQ(P::GetInt(byteMap, "C1"), std::nullopt) << "everywhere else a byte map is no valid map";
    EXPECT_EQ(P::GetRoomBrowserMap(Hashtable{{"C1", 4}}), 4);
    EXPECT_EQ(P::GetRoomBrowserMap(Hashtable{{"C1", 4.0}}), std::nullopt);
    EXPECT_EQ(P::GetRoomBrowserMap(Hashtable{{"C0", 4}}), std::nullopt);
}

// The names are compared in order. The published map listing adds C3, the custom map id, to the
// mode and the map.
TEST(RoomPropertiesTest, LobbyListings) {
    EXPECT_EQ(P::MatchLobbyListing(), (std::vector<std::string>{"C0", "C1"}));
    EXPECT_EQ(P::PublishedMapLobbyListing(), (std::vector<std::string>{"C0", "C1", "C3"}));
}

// Writes with NextMapsValue, passes the value through Merge, and then checks both the stored
// layout and what GetNextMaps makes of it.
TEST(RoomPropertiesTest, NextMapsRoundTripThroughAMergedTable) {
    P::NextMaps next{{5, 2, 9}, {0, 3, 1}};
    Hashtable room;
    room.Merge(Hashtable{{P::NEXT_MAPS_KEY, P::NextMapsValue(next)}});

    // Looking up the literal name also fixes the text of NEXT_MAPS_KEY.
    const Value* stored = room.Find("nextMaps");
    ASSERT_NE(stored, nullptr);
    const Value::Array* halves = stored->If<Value::Array>();
    ASSERT_NE(halves, nullptr);
    ASSERT_EQ(halves->size(), 2u);
    // The maps come first and the modes second, each as an int array. Swapping them would still
    // give two valid-looking rows.
    EXPECT_EQ((*halves)[0], Value(Value::IntArray{5, 2, 9}));
    EXPECT_EQ((*halves)[1], Value(Value::IntArray{0, 3, 1}));

    EXPECT_EQ(P::GetNextMaps(room), next);
}

TEST(RoomPropertiesTest, MalformedNextMapsReadsAsMissing) {
    using IntArray = Value::IntArray;
    using Array = Value::Array;
    // A row that is valid both as maps and as modes, so in the cases that use it the fault lies in
    // the other half or in the shape of the whole.
    const IntArray three{1, 2, 3};
    const std::pair<const char*, Value> cases[] = {
        {"flat int array", IntArray{1, 2, 3, 4, 5, 6}},
        {"an int", 3},
        {"no halves", Array{}},
        {"one half", Array{three}},
        {"three halves", Array{three, three, three}},
        {"long modes", Array{three, IntArray{1, 2, 3, 4}}},
        {"empty halves", Array{IntArray{}, IntArray{}}},
        {"empty maps", Array{IntArray{}, three}},
        {"the menu as a map", Array{IntArray{0, 2, 3}, three}},
        {"a map past the scene table", Array{IntArray{1, 2, 15}, three}},
        {"a negative map", Array{IntArray{-2, 2, 3}, three}},
        {"a negative mode", Array{three, IntArray{0, -7, 1}}},
        {"maps as values", Array{Array{1, 2, 3}, three}},
        {"modes as doubles", Array{three, Array{1.0, 2.0, 3.0}}},
        {"half a string", Array{three, "1,2,3"}},
        {"half null", Array{three, nullptr}},
        {"a table", Hashtable{{"0", three}, {"1", three}}},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        // One bad entry discards the whole value; no partial result comes back. With maps 1, 2, 15
        // the good 1 and 2 are lost too.
        EXPECT_EQ(P::GetNextMaps(Hashtable{{"nextMaps", value}}), std::nullopt);
    }
    EXPECT_EQ(P::GetNextMaps(Hashtable{}), std::nullopt);

    // Another player wrote it, so a refusal is logged.
    engine::World world;
    // A fresh world is made current here so that its log holds nothing but the refusals that
    // follow.
    world.MakeCurrent();
    EXPECT_EQ(P::GetNextMaps(Hashtable{{"nextMaps", Array{IntArray{1, 2, 99}, three}}}), std::nullopt);
    // Asserted before entry 0 is read, since indexing an empty log would be undefined.
    ASSERT_EQ(world.log().Entries().size(), 1u);
    EXPECT_EQ(world.log().Entries()[0].message, "The room's \"nextMaps\" are ignored: maps: the entry 99");
    EXPECT_EQ(P::GetNextMaps(Hashtable{}), std::nullopt);
    EXPECT_EQ(world.log().Entries().size(), 1u) << "no value is no fault";
}

// A forced mode with fewer maps than choices writes a shorter maps row.
TEST(RoomPropertiesTest, NextMapsRowsOfOneToThreeEntriesPadWithChoicesNotOffered) {
    using IntArray = Value::IntArray;
    // Rows of one to three entries are accepted and filled up with -1, which marks a choice that
    // is not offered: maps 12, 13 read as 12, 13, -1. The two rows are padded separately.
    struct Case {
        IntArray maps, modes;
        P::NextMaps read;
    };
    // The last case has -1 inside a full row. It stays where it is, because a position is the
    // number of a choice and closing the gap would renumber the later ones. It also shows 14 as a
    // valid map, one below the 15 refused above.
    const Case cases[] = {
        {{12, 13}, {10, 10, 10}, {{12, 13, -1}, {10, 10, 10}}},
        {{7}, {7, 7, 7}, {{7, -1, -1}, {7, 7, 7}}},
        {{1, 2, 3}, {4}, {{1, 2, 3}, {4, -1, -1}}},
        {{14, -1, 1}, {0, 9, -1}, {{14, -1, 1}, {0, 9, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Value(c.maps).ToString());
        EXPECT_EQ(P::GetNextMaps(Hashtable{{"nextMaps", Value::Array{c.maps, c.modes}}}), c.read);
    }
}

// Choices count from 0, so 2 is the last valid one and gives map2votes. Callers must handle an
// empty result for 3 or -1.
TEST(RoomPropertiesTest, VoteKeysOnlyForTheThreeChoices) {
    EXPECT_EQ(P::MapVotesKey(0), "map0votes");
    EXPECT_EQ(P::MapVotesKey(1), "map1votes");
    EXPECT_EQ(P::MapVotesKey(2), "map2votes");
    for (int choice : {-1, 3, 10}) {
        SCOPED_TRACE(choice);
        EXPECT_EQ(P::MapVotesKey(choice), std::nullopt);
    }
}

// Team numbers count from 1 to 4, unlike the vote choices, so 0 has no key. By name, t is team 1
// and ct is team 2; the comparison is case sensitive, which is why T finds nothing.
TEST(RoomPropertiesTest, TeamScoreKeys) {
    EXPECT_EQ(P::TeamScoreKey(1), "T1S");
    EXPECT_EQ(P::TeamScoreKey(2), "T2S");
    EXPECT_EQ(P::TeamScoreKey(3), "T3S");
    EXPECT_EQ(P::TeamScoreKey(4), "T4S");
    for (int team : {0, 5, -1}) {
        SCOPED_TRACE(team);
        EXPECT_EQ(P::TeamScoreKey(team), std::nullopt);
    }
    EXPECT_EQ(P::TeamScoreKeyOf("t"), "T1S");
    EXPECT_EQ(P::TeamScoreKeyOf("ct"), "T2S");
    EXPECT_EQ(P::TeamScoreKeyOf("T"), std::nullopt);
    EXPECT_EQ(P::TeamScoreKeyOf(""), std::nullopt);
}

} // namespace
} // namespace zarn
