/*
 * Turns the text of a clan record into a ClanData whose tag and colour are each well formed or
 * empty. FromJson parses, copies three fields as text and then runs both validators, so a bad tag
 * or colour costs only that field, while text that is not a JSON object gives no record.
 */
#include "menus/ClanData.h"

#include "engine/Debug.h"
#include "shell/DebugNew.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zarn {

namespace {

// A missing key and a JSON null both give "". A value of another type gives its JSON text, so the
// number 123456 becomes "123456" and passes as a six-digit colour.
std::string TextOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

bool AllOf(const std::string& text, int (*accepts)(int)) {
    // The cast keeps bytes above 127 from turning negative where char is signed.
    return std::all_of(text.begin(), text.end(), [accepts](char c) { return accepts(static_cast<unsigned char>(c)); });
}

int IsUpperLetter(int c) { return c >= 'A' && c <= 'Z'; }
int IsHexDigit(int c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

} // namespace

bool ClanData::IsValidTag(const std::string& tag) {
    return tag.size() >= 2 && tag.size() <= 4 && AllOf(tag, IsUpperLetter);
}

bool ClanData::IsValidColor(const std::string& color) {
    return (color.size() == 6 || color.size() == 8) && AllOf(color, IsHexDigit);
}

std::optional<ClanData> ClanData::FromJson(const std::string& jsonString) {
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(jsonString);
    } catch (const nlohmann::json::exception& e) {
        DebugNew::LogError(std::string("Error deserializing JSON: ") + e.what());
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        DebugNew::LogError("Error deserializing JSON: not an object");
        return std::nullopt;
    }
    ClanData clan;
    clan.Name = TextOf(parsed, "name");
    clan.LeaderId = TextOf(parsed, "leader");
    clan.ClanColor = TextOf(parsed, "color");
    // An absent tag is already empty and is not logged as malformed.
    if (!clan.Name.empty() && !IsValidTag(clan.Name)) {
        engine::Debug::LogWarning("Clan record with a tag that is not 2 to 4 letters A-Z; tag dropped");
        clan.Name.clear();
    }
    if (!clan.ClanColor.empty() && !IsValidColor(clan.ClanColor)) {
        engine::Debug::LogWarning("Clan record with a colour that is not 6 or 8 hex digits; colour dropped");
        clan.ClanColor.clear();
    }
    return clan;
}

} // namespace zarn
