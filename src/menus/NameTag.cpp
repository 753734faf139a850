/*
 * Turns stored account values and a clan record into the pieces that go in front of a player's
 * name. The badge is ready at once, while the clan tag depends on a read that answers through a
 * callback, so a caller can show the plain name first and add the tag when the record comes.
 */
#include "menus/NameTag.h"

#include "data/PlayerDataStore.h"
#include "engine/Debug.h"
#include "shell/DebugNew.h"
#include "shell/TextHelpers.h"

#include <utility>

namespace zarn {

std::string NameTag::BadgePrefix() {
    if (!PlayerDataStore::IsLoggedIn()) return "";
    if (PlayerDataStore::GetInt("verified", 0) == 1) return "<sprite=0>";
    if (PlayerDataStore::GetInt("verifiedyellow", 0) == 1) return "<sprite=1>";
    if (PlayerDataStore::GetInt("verifiedgreen", 0) == 1) return "<sprite=2>";
    return "";
}

std::string NameTag::WithClan(const ClanData& clan, const std::string& name) {
    // Checked here too: the clan screen hands over its own copy of the tag and colour.
    if (!ClanData::IsValidTag(clan.Name)) {
        if (!clan.Name.empty()) engine::Debug::LogWarning("Clan tag is not 2 to 4 letters A-Z; the name goes without it");
        return name;
    }
    if (!ClanData::IsValidColor(clan.ClanColor)) {
        if (!clan.ClanColor.empty()) engine::Debug::LogWarning("Clan colour is not 6 or 8 hex digits; the tag goes uncoloured");
        return "[" + clan.Name + "] " + name;
    }
    // The colour is closed after the space that follows the bracket, so clan ABC with colour
    // FF0000 tints only the bracketed tag and the name keeps its own colour.
    return "<color=#" + clan.ClanColor + ">[" + clan.Name + "] </color>" + name;
}

void NameTag::FetchOwnClan(std::function<void(const ClanData&)> onClan) {
    const std::string tag = PlayerDataStore::GetString("clan", "");
    if (TextHelpers::IsBlank(tag)) return;
    // The tag names a record path; one that could reach outside "clans/" is not read.
    if (!PlayerDataStore::IsOneRecordKey(tag)) {
        DebugNew::LogError("Clan tag '" + tag + "' is not a record key; no clan read");
        return;
    }
    PlayerDataStore::GetDataOn("clans/" + tag, false, [onClan = std::move(onClan)](const std::string& reply) {
        // Quotes and spaces are stripped for this test alone, so a quoted null also counts as
        // gone; FromJson gets the untouched reply.
        const std::string bare = TextHelpers::WithoutChars(reply, "\" ");
        if (bare == "null" || TextHelpers::IsBlank(bare)) {
            PlayerDataStore::SetString("clan", "", {}, true);
            return;
        }
        if (std::optional<ClanData> clan = ClanData::FromJson(reply))
            if (onClan) onClan(*clan);
    });
}

} // namespace zarn
