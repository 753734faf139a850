#pragma once

#include <optional>
#include <string>

namespace zarn {

// A clan record as read from "clans/" + tag: what the name tags need, the tag,
// its colour and the leader; the record's other fields are not read.
class ClanData {
public:
    std::string Name;
    std::string LeaderId;
    std::string ClanColor; // eight hex digits, no "#"

    // None when the text is not a JSON object (the parser's message goes to the console).
    static std::optional<ClanData> FromJson(const std::string& jsonString);
};

} // namespace zarn
