/*
 * Reads typed values out of custom property tables and builds the keys and values that go into
 * them. The plain getters are single calls to Read, while GetNextMaps passes its nested value
 * through ReadNextMaps and ReadChoices, which return a text saying what is wrong, or nothing on
 * success. Everything is static and keeps no state between calls.
 */
#include "catalogue/RoomProperties.h"

#include "engine/Debug.h"
#include "engine/World.h"
#include "shell/AlltimeUIManager.h"

#include <algorithm>
#include <cstdint>

namespace zarn {

namespace {

using services::realtime::Hashtable;
using services::realtime::Value;

// An absent key and a value of another type give the same empty result. The value is returned as a
// copy, not as a pointer into the table.
template <class T>
std::optional<T> Read(const Hashtable& properties, std::string_view key) {
    const Value* value = properties.Find(std::string(key));
    if (!value) return std::nullopt;
    const T* typed = value->If<T>();
    if (!typed) return std::nullopt;
    return *typed;
}

using Choices = std::array<int, RoomProperties::NEXT_MATCH_CHOICES>;

constexpr int NOT_OFFERED = -1;

// Build index 0 is refused, and so is SCENE_COUNT itself, being one past the last index.
bool IsMap(int entry) { return entry == NOT_OFFERED || (entry > 0 && entry < AlltimeUIManager::SCENE_COUNT); }
bool IsMode(int entry) { return entry >= NOT_OFFERED; }

// One row of "nextMaps": one to three ints, each passing `valid`; the rest of `out` is -1.
// Says what is wrong, or nothing.
std::optional<std::string> ReadChoices(const Value& value, bool (*valid)(int), Choices& out) {
    const Value::IntArray* ints = value.If<Value::IntArray>();
    if (!ints) return "a row that is no int array";
    // The length must be checked before the copy below, which would run past the three slots of
    // `out` on a longer row.
    if (ints->empty() || ints->size() > out.size()) return "a row of " + std::to_string(ints->size()) + " entries";
    for (int entry : *ints)
        if (!valid(entry)) return "the entry " + std::to_string(entry);
    // Filled only once the whole row has passed, so a refused row leaves `out` untouched; the row
    // {5, 7} becomes {5, 7, -1}.
    out.fill(NOT_OFFERED);
    std::copy(ints->begin(), ints->end(), out.begin());
    return std::nullopt;
}

std::optional<std::string> ReadNextMaps(const Value& value, RoomProperties::NextMaps& next) {
    const Value::Array* rows = value.If<Value::Array>();
    if (!rows || rows->size() != 2) return std::string("not two rows");
    if (auto wrong = ReadChoices((*rows)[0], IsMap, next.maps)) return "maps: " + *wrong;
    // A failure here leaves next.maps already filled, so the caller must drop `next` whenever a
    // text comes back.
    if (auto wrong = ReadChoices((*rows)[1], IsMode, next.modes)) return "modes: " + *wrong;
    return std::nullopt;
}

} // namespace

std::optional<int> RoomProperties::GetInt(const Hashtable& properties, std::string_view key) {
    return Read<int>(properties, key);
}

std::optional<bool> RoomProperties::GetBool(const Hashtable& properties, std::string_view key) {
    return Read<bool>(properties, key);
}

std::optional<std::string> RoomProperties::GetString(const Hashtable& properties, std::string_view key) {
    return Read<std::string>(properties, key);
}

std::optional<double> RoomProperties::GetDouble(const Hashtable& properties, std::string_view key) {
    return Read<double>(properties, key);
}

std::optional<float> RoomProperties::GetFloat(const Hashtable& properties, std::string_view key) {
    return Read<float>(properties, key);
}

std::optional<Hashtable> RoomProperties::GetTable(const Hashtable& properties, std::string_view key) {
    return Read<Hashtable>(properties, key);
}

std::optional<int> RoomProperties::GetRoomBrowserMap(const Hashtable& properties) {
    if (auto map = GetInt(properties, MAP_KEY)) return map;
    // A byte holds 0 to 255, so PUBLISHED_MAP, being -1, can only arrive as an int.
    if (auto map = Read<std::uint8_t>(properties, MAP_KEY)) return *map;
    return std::nullopt;
}

std::optional<RoomProperties::NextMaps> RoomProperties::GetNextMaps(const Hashtable& properties) {
    const Value* value = properties.Find(std::string(NEXT_MAPS_KEY));
    // An absent key is ordinary and stays silent; only a value that is present but malformed is
    // logged.
    if (!value) return std::nullopt;
    NextMaps next;
    std::optional<std::string> wrong = ReadNextMaps(*value, next);
    if (!wrong) return next;
    if (engine::World* world = engine::World::Current())
        world->log().Write(engine::LogLevel::Warning, "The room's \"nextMaps\" are ignored: " + *wrong);
    return std::nullopt;
}

// Writes maps first and modes second, the order ReadNextMaps expects, with all three entries in
// each row. A default NextMaps holds zeros, and 0 is no valid map, so unused choices must be set
// to -1 or the reader refuses the value.
RoomProperties::Value RoomProperties::NextMapsValue(const NextMaps& next) {
    return Value(Value::Array{
        Value(Value::IntArray(next.maps.begin(), next.maps.end())),
        Value(Value::IntArray(next.modes.begin(), next.modes.end())),
    });
}

std::optional<std::string> RoomProperties::MapVotesKey(int choice) {
    // Choices count from 0 while team numbers below count from 1: choice 2 gives "map2votes" and 3
    // gives nothing, but team 4 still gives "T4S".
    if (choice < 0 || choice >= NEXT_MATCH_CHOICES) return std::nullopt;
    return "map" + std::to_string(choice) + "votes";
}

std::optional<std::string> RoomProperties::TeamScoreKey(int team) {
    if (team < 1 || team > TEAM_SCORE_KEYS) return std::nullopt;
    return "T" + std::to_string(team) + "S";
}

std::optional<std::string> RoomProperties::TeamScoreKeyOf(std::string_view teamName) {
    if (teamName == "t") return TeamScoreKey(1);
    if (teamName == "ct") return TeamScoreKey(2);
    return std::nullopt;
}

std::vector<std::string> RoomProperties::MatchLobbyListing() {
    return {GAME_MODE_KEY, MAP_KEY};
}

std::vector<std::string> RoomProperties::PublishedMapLobbyListing() {
    return {GAME_MODE_KEY, MAP_KEY, CUSTOM_MAP_ID_KEY};
}

} // namespace zarn
