#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace zarn {

// Turns an account record's JSON into the player-data store's flat map and a
// map of texts back into JSON. Flattening keeps the record's own order: the
// plain values of "public" and of the top level land under their own names,
// and of two with one name the later in the text wins.
class JsonAndDictionary {
public:
    using Dictionary = std::map<std::string, std::string>;

    static Dictionary ConvertToDictionary(const std::string& jsonString);
    static void ExtractKeyValues(const nlohmann::ordered_json& jsonObject, Dictionary& dictionary);
    static std::optional<std::string> GetValue(const Dictionary& dictionary, const std::string& key);
    // Every value a JSON string.
    static std::string ToJson(const Dictionary& dictionary);
};

} // namespace zarn
