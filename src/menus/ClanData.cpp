#include "menus/ClanData.h"

#include "shell/DebugNew.h"

#include <nlohmann/json.hpp>

namespace zarn {

namespace {

std::string TextOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

} // namespace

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
    return clan;
}

} // namespace zarn
