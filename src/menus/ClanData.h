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
    // The tag and colour go into other players' names, so a tag that is not 2 to 4
    // letters A-Z, or a colour that is not 6 or 8 hex digits, is dropped (logged).
    static std::optional<ClanData> FromJson(const std::string& jsonString);

    static bool IsValidTag(const std::string& tag);
    static bool IsValidColor(const std::string& color);
};

} // namespace zarn
