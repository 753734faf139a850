/*
 * Parses without exceptions and hands the root to ExtractKeyValues, which adds to the caller's map
 * instead of replacing it. Text that does not parse and a root that is not an object are both
 * logged and leave the map unchanged.
 */
#include "data/JsonAndDictionary.h"

#include "shell/DebugNew.h"

namespace zarn {

namespace {

bool IsPlain(const nlohmann::ordered_json& value) { return value.is_primitive(); }

// dump() would wrap a string in quotes, so a string is taken raw; 12 gives "12" and a JSON null
// gives the text "null".
std::string TextOf(const nlohmann::ordered_json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace

JsonAndDictionary::Dictionary JsonAndDictionary::ConvertToDictionary(const std::string& jsonString) {
    Dictionary dictionary;
    auto json = nlohmann::ordered_json::parse(jsonString, nullptr, false);
    if (json.is_discarded()) {
        DebugNew::LogError("Error parsing JSON: " + jsonString);
        return dictionary;
    }
    ExtractKeyValues(json, dictionary);
    return dictionary;
}

void JsonAndDictionary::ExtractKeyValues(const nlohmann::ordered_json& jsonObject, Dictionary& dictionary) {
    if (!jsonObject.is_object()) {
        DebugNew::LogError("JSON object must not be null.");
        return;
    }
    for (const auto& [key, value] : jsonObject.items()) {
        if (key == "public" && value.is_object()) {
            // One level is opened: an array or object inside "public" is skipped.
            for (const auto& [innerKey, innerValue] : value.items())
                if (IsPlain(innerValue)) dictionary[innerKey] = TextOf(innerValue);
        } else if (IsPlain(value)) {
            dictionary[key] = TextOf(value);
        }
    }
}

std::optional<std::string> JsonAndDictionary::GetValue(const Dictionary& dictionary, const std::string& key) {
    auto it = dictionary.find(key);
    if (it == dictionary.end()) return std::nullopt;
    return it->second;
}

std::string JsonAndDictionary::ToJson(const Dictionary& dictionary) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : dictionary) json[key] = value;
    // The replace handler swaps invalid UTF-8 for the replacement character, where the default one
    // would throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace zarn
