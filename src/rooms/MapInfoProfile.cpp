/*
 * Shows another account's profile card and fills it from record replies that arrive later.
 * ShowOtherUserProfile sends the viewer's own id to the own panel, refuses ids that are no record
 * key, and makes the card on first use; SetupProfilePanelWith then starts a numbered view and asks
 * for the public record. FillCard turns that reply into a PublicRecord, hands the panel its texts
 * and numbers, and starts two more reads, one for the clan and one for friendship. The replies
 * share profilePanel and profileView: each asks for the current card before touching it, so a
 * reply to an earlier view is dropped.
 */
#include "rooms/MapInfo.h"

#include "data/PlayerDataStore.h"
#include "data/StreamingAssetsLoader.h"
#include "economy/LevelManager.h"
#include "economy/RankManager.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/TemplateRegistry.h"
#include "menus/ClanData.h"
#include "menus/HostPageCalls.h"
#include "menus/ProfilePanel.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/TextHelpers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

namespace {

constexpr const char* CLAN_COLOR_PLACEHOLDER = "CLAN_COLOR";
// Opens the size and colour tags without closing them, so the value has to be the last part of a
// stat line.
constexpr const char* STAT_VALUE = "\r\n<size=140%><color=white>";
constexpr const char* HIDDEN = "Hidden";
// A std::string rather than a char pointer, so that Read can bind one reference to either this or
// the reply without copying the reply.
const std::string EMPTY_RECORD = "{}";
constexpr const char* USER_NOT_FOUND = "<color=red>User not found";
// Rank and rating stay hidden until this many games were played.
constexpr int GAMES_TO_SHOW_RANK = 5;

std::string Grouped(int value) { return engine::Format("{0:n0}", {value}); }

std::string Line(const std::string& label, const std::string& value) { return label + STAT_VALUE + value; }

// "0.#": one decimal at most, halves away from zero.
std::string OneDecimal(double value) {
    // Works in whole tenths: 1.25 becomes 12.5, rounds to 13 and prints as "1" plus ".3", while
    // 2.0 becomes 20 and prints as "2" with no decimal.
    long long tenths = std::llround(value * 10);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(std::llabs(tenths % 10));
    return text;
}

// FillCard ends the name line with this text before the clan's colour is known, and ColourClanTag
// rebuilds it to find the place. Both must go through this function, or the tag is no longer found
// and keeps the placeholder.
std::string ClanTagText(const std::string& tag) {
    return std::string("<color=#") + CLAN_COLOR_PLACEHOLDER + ">[" + tag + "]</color> Clan";
}

// The colour goes into the tag at the end of the name line only: the name and
// the tag are other players' texts and may hold the placeholder themselves.
void ColourClanTag(std::string& nameLine, const std::string& tag, const std::string& colour) {
    const std::string uncoloured = ClanTagText(tag);
    // A line that ends differently is left alone. That includes one already coloured, so a second
    // call with the same tag changes nothing.
    if (!nameLine.ends_with(uncoloured)) return;
    // Counts back from the end to the start of the tag text, then past "<color=#", which lands on
    // the placeholder. With tag ABC and colour FF0000 the line then ends in
    // "<color=#FF0000>[ABC]</color> Clan".
    const std::size_t at = nameLine.size() - uncoloured.size() + std::string("<color=#").size();
    nameLine.replace(at, std::string(CLAN_COLOR_PLACEHOLDER).size(), colour);
}

// The ban action stores "1" or "0"; a blank value is no ban. Other words for
// no ban are read as such, and any other text (a reason, a date) is a ban:
// only a value that says no clears it.
bool ReadsAsBanned(const std::string& value) {
    // The whole word must match one from the list, regardless of case: "False" clears the ban, but
    // "00" or "no reason" counts as one.
    const std::string word = TextHelpers::ToLower(TextHelpers::WithoutBlanks(value));
    for (const char* none : {"", "0", "false", "no", "null"})
        if (word == none) return false;
    return true;
}

// The other account's values, as its public record holds them.
struct PublicRecord {
    std::string username;
    std::string accountCreateDate;
    std::string clan;
    bool banned = false;
    int totalKills = 0, totalDeaths = 0, totalHeadshots = 0, totalScore = 0;
    // Playtime is in seconds. The starting rating is the default for elo here and again in Read,
    // so a record without a rating does not show as 0.
    int gamesPlayed = 0, gamesWon = 0, pfp = 0, pfpBg = 0, playtime = 0, elo = PlayerDataStore::START_ELO;
    int chickenKills = 0, knifeKills = 0, assists = 0, cluckettsKilled = 0, bromsKilled = 0;
    int primaryKills = 0, secondaryKills = 0, sessions = 0, inventory = 0, maxKillStreak = 0, barrels = 0;

    // Parsing runs with exceptions off, so broken text gives a discarded value that is no object
    // and takes the same path as "null". The parsed value serves this test alone; the fields are
    // read from the raw text, and a key that yields no value falls back to its default.
    static PublicRecord Read(const std::string& reply) {
        // Anything but an object (no record: "null") reads as an empty record, with one log line.
        const bool isObject = nlohmann::json::parse(reply, nullptr, false).is_object();
        if (!isObject) DebugNew::Log("The public record is not a JSON object: " + reply);
        const std::string& raw = isObject ? reply : EMPTY_RECORD;
        // Both lambdas hold raw by reference and are meant for use within this call.
        auto text = [&](const char* key) { return PlayerDataStore::GetStringFromJson(key, raw).value_or(""); };
        auto number = [&](const char* key, int fallback = 0) {
            return PlayerDataStore::CustomPublicJsonInt(key, raw, fallback);
        };
        PublicRecord r;
        r.username = text("myUsername");
        r.accountCreateDate = text("accountCreateDate");
        r.clan = text("clan");
        r.banned = ReadsAsBanned(text("banned"));
        r.totalKills = number("totalKills");
        r.totalDeaths = number("totalDeaths");
        r.totalHeadshots = number("totalHeadshots");
        r.totalScore = number("totalScore");
        r.gamesPlayed = number("gamesPlayed");
        r.gamesWon = number("gamesWon");
        r.pfp = number("pfp");
        // This key is spelled with a hyphen, unlike the field; changing it would lose the stored
        // value.
        r.pfpBg = number("pfp-bg");
        r.playtime = number("playtime");
        r.elo = number("elo", PlayerDataStore::START_ELO);
        r.chickenKills = number("chickenKills");
        r.knifeKills = number("knifeKills");
        r.assists = number("assists");
        r.cluckettsKilled = number("cluckettsKilled");
        r.bromsKilled = number("bromsKilled");
        r.primaryKills = number("primaryKills");
        r.secondaryKills = number("secondaryKills");
        r.sessions = number("sessions");
        r.inventory = number("inventory");
        r.maxKillStreak = number("maxKillStreak");
        r.barrels = number("barrels");
        return r;
    }

    // The casts keep the fraction of the ratio: 10 kills and 4 deaths give 2.5, where integer
    // division would give 2. With 7 kills and no deaths it is 7.
    std::vector<std::string> StatLines() const {
        // Without deaths the ratio is the kills themselves, not an infinite one.
        const float kdr = totalDeaths != 0 ? static_cast<float>(totalKills) / static_cast<float>(totalDeaths)
                                           : static_cast<float>(totalKills);
        const bool rankShown = gamesPlayed >= GAMES_TO_SHOW_RANK;
        // Kept between 0 and the games played, since the two counts come from the record
        // unchecked: 10 played and 12 won would give -2 and shows 0.
        int gamesLost = gamesPlayed - gamesWon;
        if (gamesLost < 0) gamesLost = 0;
        else if (gamesLost > gamesPlayed) gamesLost = gamesPlayed;
        // Play time drops the leftover seconds: 7530 gives 7530 / 3600 = 2 hours and 330 / 60 = 5
        // minutes, shown as "2h, 5m".
        return {
            Line("KDR", engine::ToInvariantString(kdr)),
            Line("Kills", Grouped(totalKills)),
            Line("Deaths", Grouped(totalDeaths)),
            Line("Total XP", MapInfo::ToShortString(totalScore)),
            Line("Headshots", Grouped(totalHeadshots)),
            Line("Time Played", engine::Format("{0}h, {1}m", {playtime / 3600, (playtime % 3600) / 60})),
            Line("Games Played", Grouped(gamesPlayed)),
            Line("Games Won", Grouped(gamesWon)),
            Line("Rank", rankShown ? RankManager::RankIndexToName(RankManager::GetRank(elo).currentRank) : HIDDEN),
            Line("Elo", rankShown ? Grouped(elo) : HIDDEN),
            Line("Chickens Killed", Grouped(chickenKills)),
            Line("Knife Kills", Grouped(knifeKills)),
            Line("Assists", Grouped(assists)),
            Line("Clucketts Killed", Grouped(cluckettsKilled)),
            Line("Broms Killed", Grouped(bromsKilled)),
            Line("Games Lost", Grouped(gamesLost)),
            Line("Primary Kills", Grouped(primaryKills)),
            Line("Secondary Kills", Grouped(secondaryKills)),
            Line("Sessions", Grouped(sessions)),
            Line("Items", std::to_string(inventory)),
            Line("Highest Kill Streak", Grouped(maxKillStreak)),
            Line("Barrels Shot", Grouped(barrels)),
        };
    }
};

// The leader of the viewer's own clan may remove the viewed player from it;
// other members see the button greyed out. The page refuses anyone else.
void OfferKick(ProfilePanel& panel, const ClanData& clan, const std::string& viewedUid) {
    const std::string myClan = PlayerDataStore::GetString("clan", "");
    // The clan record is that of the viewed player, so a matching name means both are in the same
    // clan. On a mismatch the button is left exactly as it was.
    if (!panel.kickButton || TextHelpers::IsBlank(myClan) || clan.Name != myClan) return;
    engine::Ref<engine::Button> kick = panel.kickButton;
    kick->gameObject().SetActive(true);
    // The card is reused between views. A listener left from an earlier one would send that view's
    // player id along with the new click.
    kick->onClick.Clear();
    const std::string myUid = PlayerDataStore::MYUID();
    kick->interactable = PlayerDataStore::IsLoggedIn() && clan.LeaderId == myUid;
    if (!kick->interactable) return;
    engine::Ref<ProfilePanel> card = &panel;
    // The click comes long after this function has returned, so everything is captured by value
    // and the card and button are checked again. The button is disabled before the request goes
    // out, so a second click does not send it twice.
    kick->onClick.Add([card, kick, myClan, viewedUid, myUid] {
        if (card) card->Close();
        if (kick) kick->interactable = false;
        PlayerDataStore::CallSetDataFunc(
            "removePlayerFromClan",
            [myUid](const std::string& answer) {
                HostPageCalls::StartListeningForClanChanges(myUid, "");
                DebugNew::LogError("kick result: " + answer);
            },
            {myClan, viewedUid, myUid});
    });
}

// The card of the current view; none once a later view or the scene took over.
using ShownCard = std::function<ProfilePanel*()>;

void OnClanRecord(ProfilePanel& panel, const std::string& viewedUid, const std::string& tag, const std::string& reply) {
    std::optional<ClanData> clan = ClanData::FromJson(reply);
    // Without a readable clan record the card stays as FillCard left it, with no kick offer and
    // the tag uncoloured.
    if (!clan) return;
    OfferKick(panel, *clan, viewedUid);
    if (panel.usernameTxt && !clan->ClanColor.empty()) ColourClanTag(panel.usernameTxt->text, tag, clan->ClanColor);
}

// The panel reference is used during this call only. The later replies get current instead,
// because another view may have taken the card by then.
void FillCard(ProfilePanel& panel, const std::string& uid, const std::string& reply, const ShownCard& current) {
    if (panel.loadingPanel) panel.loadingPanel->SetActive(false);
    PublicRecord record = PublicRecord::Read(reply);
    // The tag goes into the name line as it is; anything but a clan tag is no clan.
    if (!TextHelpers::IsBlank(record.clan) && !ClanData::IsValidTag(record.clan)) {
        engine::Debug::LogWarning("Clan tag of " + uid + " is not 2 to 4 letters A-Z; shown without a clan");
        record.clan.clear();
    }

    // Without a LevelManager instance just the level can be worked out, and delta and soFar stay
    // 0, which gives a full bar and "0/0 XP". With 150 of 600 points the bar is at 0.25 and the
    // text is "150/600 XP".
    int level = 1, delta = 0, soFar = 0;
    if (LevelManager* levels = LevelManager::instance()) {
        levels->GetLevelAndRemainingXP(record.totalScore, level, delta, soFar);
    } else {
        int remaining = 0;
        level = LevelManager::GetLevelAndRemainingXP(record.totalScore, remaining);
    }
    // A level without a next one shows a full bar.
    const float fill = delta > 0 ? static_cast<float>(soFar) / static_cast<float>(delta) : 1.0f;
    const std::string clanPart = TextHelpers::IsBlank(record.clan) ? "NO CLAN" : ClanTagText(record.clan);
    // The clan part must stay last, because ColourClanTag looks for it at the end of the line.
    const std::string nameLine =
        engine::Format("{0}\r\n<size=50%><color=#C3C3C3>LEVEL {1} | {2}", {record.username, level, clanPart});

    // Goes into Init empty; the friendship reply below captures whatever it holds afterwards and
    // checks it before use.
    engine::Ref<engine::Button> addFriend;
    // Init has to run before the reads below, since their replies change the name line and buttons
    // of a card that is already filled. It gets the unhidden rating and game count; the "Hidden"
    // text applies to the stat lines alone.
    panel.Init(uid, record.username, addFriend, record.banned, true, record.elo, record.gamesPlayed, record.pfpBg,
               record.pfp, fill, engine::Format("{0}/{1} XP", {soFar, delta}), nameLine, record.accountCreateDate,
               record.StatLines());

    if (!TextHelpers::IsBlank(record.clan)) {
        if (PlayerDataStore::IsOneRecordKey(record.clan)) {
            // The tag is copied into the callback because record is gone once this function
            // returns.
            PlayerDataStore::GetDataOn("clans/" + record.clan, false,
                                       [current, uid, tag = record.clan](const std::string& clanReply) {
                                           if (ProfilePanel* shown = current()) OnClanRecord(*shown, uid, tag, clanReply);
                                       });
        } else {
            DebugNew::LogError("Clan tag '" + record.clan + "' is not a record key; no clan read");
        }
    }
    // The friend entry lies under the viewer's own id, so there is nothing to read without a
    // login.
    if (PlayerDataStore::IsLoggedIn()) {
        PlayerDataStore::GetDataOn("users/" + PlayerDataStore::MYUID() + "/friends/" + uid, false,
                                   [current, addFriend](const std::string& answer) {
                                       if (!current()) return;
                                       DebugNew::LogError("otherIsFriend:" + answer);
                                       // The button disappears when the answer contains "true"
                                       // anywhere; with any other answer, an empty one included,
                                       // it is shown.
                                       if (addFriend)
                                           addFriend->gameObject().SetActive(answer.find("true") == std::string::npos);
                                   });
    }
    if (panel.topText) panel.topText->text = record.username + "'s Account";
}

} // namespace

// The unit is picked before rounding: 1250000 gives "1.3M", 2000 gives "2k", and 950 or a negative
// number is printed without a suffix.
std::string MapInfo::ToShortString(double number) {
    if (number >= 1000000) return OneDecimal(number / 1000000) + "M";
    if (number >= 1000) return OneDecimal(number / 1000) + "k";
    return engine::ToInvariantString(number);
}

void MapInfo::ShowOtherUserProfile(const std::string& otherUserUID) {
    // While the viewer has no id, an empty requested id would equal it; the first test sends that
    // case on to the key check instead of the own panel.
    if (!PlayerDataStore::MYUID().empty() && otherUserUID == PlayerDataStore::MYUID()) {
        ShowProfilePanel();
        return;
    }
    // Checked before any panel opens, so a bad id leaves a notification rather than an empty card.
    if (!PlayerDataStore::IsOneRecordKey(otherUserUID)) {
        DebugNew::LogError("No profile for the account id '" + otherUserUID + "'");
        if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(USER_NOT_FOUND);
        return;
    }
    if (profilePanel) {
        profilePanel->Show();
        SetupProfilePanelWith(otherUserUID);
        return;
    }
    // The download may finish after this object is gone, so the callback holds a checked reference
    // instead of using this.
    engine::Ref<MapInfo> self = this;
    StreamingAssetsLoader::DownloadPrefab(ProfilePanel::TEMPLATE_NAME, [self, otherUserUID](const std::string& name) {
        if (!self) return;
        // Two quick views download twice; the first card made is the one kept.
        if (!self->profilePanel) {
            engine::Transform* parent = self->canvas ? &self->canvas->transform() : nullptr;
            if (engine::GameObject* made = engine::TemplateRegistry::Current().Instantiate(name, parent))
                self->profilePanel = made->GetComponent<ProfilePanel>();
        }
        // Still empty if the template could not be instantiated or carries no ProfilePanel. When
        // two downloads overlap, each callback reaches the setup below, and the one that finishes
        // last decides whose profile is shown.
        if (!self->profilePanel) return;
        self->profilePanel->Show();
        self->SetupProfilePanelWith(otherUserUID);
    });
}

void MapInfo::SetupProfilePanelWith(const std::string& otherUserUID) {
    // Returns before the view number advances, so a refused call leaves the present view and its
    // pending replies valid.
    if (!profilePanel || !PlayerDataStore::IsOneRecordKey(otherUserUID)) return;
    // Answers of an earlier view that arrive late must not fill this one.
    const int view = ++profileView;
    // Stays on until FillCard runs for this view; a late reply to an earlier view cannot switch it
    // off.
    if (profilePanel->loadingPanel) profilePanel->loadingPanel->SetActive(true);
    engine::Ref<MapInfo> self = this;
    // Compares the number kept at the start with the latest one. If view 1 asked for one player
    // and view 2 for another, the late reply to view 1 finds 2 instead of 1, gets a null card and
    // does nothing.
    ShownCard current = [self, view]() -> ProfilePanel* {
        return self && self->profileView == view ? self->profilePanel.get() : nullptr;
    };
    PlayerDataStore::GetDataOn("users/" + otherUserUID + "/public", true,
                               [current, otherUserUID](const std::string& reply) {
                                   if (ProfilePanel* panel = current()) FillCard(*panel, otherUserUID, reply, current);
                               });
}

} // namespace zarn
