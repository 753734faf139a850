#include "menus/NameTag.h"

#include "data/PlayerDataStore.h"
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
