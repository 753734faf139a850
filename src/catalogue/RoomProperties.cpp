#include "catalogue/RoomProperties.h"

#include <algorithm>
#include <cstdint>

namespace zarn {

namespace {

using services::realtime::Hashtable;
using services::realtime::Value;

template <class T>
std::optional<T> Read(const Hashtable& properties, std::string_view key) {
    const Value* value = properties.Find(std::string(key));
    if (!value) return std::nullopt;
    const T* typed = value->If<T>();
    if (!typed) return std::nullopt;
    return *typed;
}

// One half of "nextMaps": exactly three ints.
bool ReadChoices(const Value& value, std::array<int, RoomProperties::NEXT_MATCH_CHOICES>& out) {
    const Value::IntArray* ints = value.If<Value::IntArray>();
    if (!ints || ints->size() != out.size()) return false;
    std::copy(ints->begin(), ints->end(), out.begin());
    return true;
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
    if (auto map = Read<std::uint8_t>(properties, MAP_KEY)) return *map;
    return std::nullopt;
}

std::optional<RoomProperties::NextMaps> RoomProperties::GetNextMaps(const Hashtable& properties) {
    const Value* value = properties.Find(std::string(NEXT_MAPS_KEY));
    if (!value) return std::nullopt;
    const Value::Array* halves = value->If<Value::Array>();
    if (!halves || halves->size() != 2) return std::nullopt;
    NextMaps next;
    if (!ReadChoices((*halves)[0], next.maps) || !ReadChoices((*halves)[1], next.modes)) return std::nullopt;
    return next;
}

RoomProperties::Value RoomProperties::NextMapsValue(const NextMaps& next) {
    return Value(Value::Array{
        Value(Value::IntArray(next.maps.begin(), next.maps.end())),
        Value(Value::IntArray(next.modes.begin(), next.modes.end())),
    });
}

std::optional<std::string> RoomProperties::MapVotesKey(int choice) {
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
