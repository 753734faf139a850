/*
 * Opens another player's profile card during a match and checks its texts, its buttons and the
 * reads it sends to the hosting page. A test fills `records`, calls View, and the scripted page
 * answers each read by path with the id it came with. The public record comes first; a clan named
 * in it and, for a signed-in viewer, the friend entry are read after it. The card object is kept
 * between views, so a reference from an earlier View shows whatever was opened last.
 */
#include "rooms/MapInfo.h"

#include "data/PlayerDataStore.h"
#include "economy/LevelManager.h"
#include "economy/RankManager.h"
#include "engine/AnimationCurve.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "menus/ProfilePanel.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"
#include "shell/AlltimeUIManager.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zarn {
namespace {

using services::host::HostArg;
using services::host::HostCall;
using services::host::ScriptedPage;
using test::GamePlayer;

// Stands between label and value in each line of the card's statistics.
const std::string V = "\r\n<size=140%><color=white>";

// The numbers are chosen so that derived values are easy to follow: 12345 kills over 100 deaths
// give 123.45, 250 experience gives level 3, 3725 seconds give 1h, 2m, and 7 games with 3 won
// leave 4 lost.
const char* const BOB = R"({"myUsername":"Bob","accountCreateDate":"March 1st, 2024","clan":"WOLF",
  "totalKills":12345,"totalDeaths":100,"totalHeadshots":2500,"totalScore":250,"gamesPlayed":7,"gamesWon":3,
  "pfp":2,"pfp-bg":1,"playtime":3725,"elo":4200,"chickenKills":1,"knifeKills":2,"assists":3,
  "cluckettsKilled":4,"bromsKilled":5,"primaryKills":6,"secondaryKills":7,"sessions":1234,"inventory":1234,
  "maxKillStreak":9,"barrels":10})";
const char* const WOLF_LED_BY_ME = R"({"name":"WOLF","leader":"me","color":"FF8800FF"})";
const char* const WOLF_LED_BY_OTHER = R"({"name":"WOLF","leader":"other","color":"FF8800FF"})";

// One player in a match of the browser build, with a scripted hosting page that answers reads from
// `records` by path (a path without an entry stays unanswered) and a level
// curve that leaves level n at 100 n experience.
struct InMatchProfile : test::GameClientsFixture {
    std::shared_ptr<ScriptedPage> page = std::make_shared<ScriptedPage>();
    std::map<std::string, std::string> records;
    GamePlayer* ann = nullptr;

    void SetUp() override {
        // The page is attached and its handler set before the match is entered, so reads sent on
        // the way in already meet it.
        ann = &Add("ann", {test::TestMode(0, "Free For All", 600)}, true);
        services::host::HostPage::Of(ann->World()).Attach(page);
        page->On("getDataRaw", [this](const HostCall& call, ScriptedPage& p) {
            // The arguments are the forced flag, the path and the id of the waiting request. The
            // path is looked up at the time of the read, which is why tests may swap `records`
            // between views.
            auto it = records.find(std::get<std::string>(call.args.at(1)));
            if (it != records.end())
                p.SendMessage(PlayerDataStore::HOST_OBJECT_NAME, "OnGotData",
                              it->second + "&" + std::get<std::string>(call.args.at(2)));
        });
        PlayInto(*ann, 0);
        ann->World().MakeCurrent();
        // The hosting page is the browser build's.
        ann->World().application().platform = engine::RuntimePlatform::WebGLPlayer;
        std::vector<engine::Keyframe> keys;
        // Keys at every whole level from 0 to 100. 250 experience has passed 200 but not 300,
        // which makes level 3 with 50 of 100 done.
        for (int n = 0; n <= 100; ++n) keys.push_back({static_cast<float>(n), 100.0f * n});
        ann->World().CreateGameObject("LevelManager").AddComponent<LevelManager>().levelCurve =
            engine::AnimationCurve(keys);
    }

    // Writes the store directly and raises no user event, so it affects what is read afterwards.
    // Keys other than the clan stay as they were.
    static void SignIn(const std::string& uid, const std::string& clan) {
        PlayerDataStore::MYUID() = uid;
        PlayerDataStore::localUserData()["clan"] = clan;
    }
    MapInfo& Match() { return ann->Match(); }
    // Opens `uid`'s card and lets every answer arrive.
    ProfilePanel& View(const std::string& uid) {
        Match().ShowOtherUserProfile(uid);
        // The clan and friend reads start after the public record has come in, so several rounds
        // of question and answer must fit into these frames.
        Frames(30);
        EXPECT_TRUE(Match().profilePanel);
        return *Match().profilePanel;
    }
    // The reads sent, as "forced path".
    std::vector<std::string> Reads() {
        // Collects the reads since the start of the test, not those of the last view.
        std::vector<std::string> reads;
        for (const HostCall& call : page->CallsTo("getDataRaw"))
            reads.push_back((std::get<bool>(call.args.at(0)) ? "forced " : "") + std::get<std::string>(call.args.at(1)));
        return reads;
    }
    // A button that is not set counts as not active.
    static bool Active(const engine::Ref<engine::Button>& button) { return button && button->gameObject().activeSelf(); }
};

TEST_F(InMatchProfile, AKnownRecordFillsTheCard) {
    SignIn("me", "");
    records = {{"users/bob/public", BOB}, {"clans/WOLF", WOLF_LED_BY_OTHER}, {"users/me/friends/bob", "true"}};
    ProfilePanel& panel = View("bob");
    const ProfilePanel::Card& card = panel.card;

    // The order is part of the check: public record, clan, friend entry, and the first alone is
    // forced.
    EXPECT_EQ(Reads(), (std::vector<std::string>{"forced users/bob/public", "clans/WOLF", "users/me/friends/bob"}));
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_FALSE(panel.loadingPanel->activeSelf());
    EXPECT_EQ(panel.topText->text, "Bob's Account");
    EXPECT_EQ(panel.usernameTxt->text,
              "Bob\r\n<size=50%><color=#C3C3C3>LEVEL 3 | <color=#FF8800FF>[WOLF]</color> Clan");
    EXPECT_EQ(card.uid, "bob");
    EXPECT_EQ(card.usernameRaw, "Bob");
    EXPECT_TRUE(card.isOther);
    EXPECT_FALSE(card.banned);
    EXPECT_EQ(card.elo, 4200);
    EXPECT_EQ(card.gamesPlayed, 7);
    EXPECT_EQ(card.profileImageIndex, 2);
    EXPECT_EQ(card.profileBackgroundIndex, 1);
    engine::Color background;
    // The same call with the record's pfp 2 and pfp-bg 1 gives the expected path, so the test does
    // not depend on the picture list.
    EXPECT_EQ(card.profilePicturePath, AlltimeUIManager::instance()->GetProfilePictureOnIndex(2, 1, background));
    EXPECT_EQ(card.levelInfoText, "50/100 XP");
    EXPECT_FLOAT_EQ(card.levelFill, 0.5f);
    EXPECT_EQ(card.accountCreatedText, "March 1st, 2024");

    // Other tests pick lines by their position here, such as 0 for KDR, 9 for Elo and 15 for Games
    // Lost, so a new line in the middle shifts them. Sessions and Items both hold 1234, but the
    // thousands separator belongs to Sessions alone.
    const std::vector<std::string> expected = {
        "KDR" + V + "123.45",
        "Kills" + V + "12,345",
        "Deaths" + V + "100",
        "Total XP" + V + "250",
        "Headshots" + V + "2,500",
        "Time Played" + V + "1h, 2m",
        "Games Played" + V + "7",
        "Games Won" + V + "3",
        "Rank" + V + RankManager::RankIndexToName(RankManager::GetRank(4200).currentRank),
        "Elo" + V + "4,200",
        "Chickens Killed" + V + "1",
        "Knife Kills" + V + "2",
        "Assists" + V + "3",
        "Clucketts Killed" + V + "4",
        "Broms Killed" + V + "5",
        "Games Lost" + V + "4",
        "Primary Kills" + V + "6",
        "Secondary Kills" + V + "7",
        "Sessions" + V + "1,234",
        "Items" + V + "1234",
        "Highest Kill Streak" + V + "9",
        "Barrels Shot" + V + "10",
    };
    EXPECT_EQ(card.stats, expected);
}

TEST_F(InMatchProfile, MissingOrNonIntegerValuesReadAsDefaults) {
    // Nothing is half read: "12x" gives 0 kills and not 12, "high" gives the starting elo, and
    // 3725.5 seconds give no time at all. A clan of one blank is no clan, and a score of -5 still
    // shows level 1. The absent gamesWon counts as 0, so 4 games played are 4 lost.
    records = {{"users/cat/public",
                R"({"myUsername":"Cat","clan":" ","elo":"high","totalKills":"12x","totalDeaths":0,
                    "gamesPlayed":4,"playtime":3725.5,"totalScore":-5})"}};
    ProfilePanel& panel = View("cat");
    const ProfilePanel::Card& card = panel.card;
    EXPECT_EQ(card.elo, PlayerDataStore::START_ELO);
    EXPECT_EQ(card.stats.at(0), "KDR" + V + "0") << "no deaths: the ratio is the kills";
    EXPECT_EQ(card.stats.at(1), "Kills" + V + "0");
    EXPECT_EQ(card.stats.at(5), "Time Played" + V + "0h, 0m");
    // With 4 games played, rank and elo are both withheld; the next test shows elo appearing at 5.
    EXPECT_EQ(card.stats.at(8), "Rank" + V + "Hidden");
    EXPECT_EQ(card.stats.at(9), "Elo" + V + "Hidden");
    EXPECT_EQ(card.stats.at(15), "Games Lost" + V + "4");
    EXPECT_EQ(panel.usernameTxt->text, "Cat\r\n<size=50%><color=#C3C3C3>LEVEL 1 | NO CLAN");
    EXPECT_EQ(card.accountCreatedText, "");
    EXPECT_EQ(Reads(), std::vector<std::string>{"forced users/cat/public"}) << "signed out, no clan: one read";
}

TEST_F(InMatchProfile, EdgeValuesShowAsAPlayerReadsThem) {
    struct Row {
        const char* record;
        std::size_t line;
        std::string text;
    };
    // Games lost stays between 0 and the games played: 2 - 3 gives 0, and 6 with -2 won gives 6
    // and not 8. Experience is shortened from the thousands on, so 999 stays whole and 1500
    // becomes 1.5k.
    const Row rows[] = {
        {R"({"gamesPlayed":4,"elo":5000})", 9, "Elo" + V + "Hidden"},
        {R"({"gamesPlayed":5,"elo":5000})", 9, "Elo" + V + "5,000"},
        {R"({"gamesPlayed":2,"gamesWon":3})", 15, "Games Lost" + V + "0"},
        {R"({"gamesPlayed":6,"gamesWon":-2})", 15, "Games Lost" + V + "6"},
        {R"({"totalKills":7,"totalDeaths":2})", 0, "KDR" + V + "3.5"},
        {R"({"totalScore":999})", 3, "Total XP" + V + "999"},
        {R"({"totalScore":1500})", 3, "Total XP" + V + "1.5k"},
        {R"({"totalScore":2400000})", 3, "Total XP" + V + "2.4M"},
    };
    for (const Row& row : rows) {
        // The same id is opened in each row, so the card has to take in the new record and not
        // keep the one from the row before.
        records["users/x/public"] = row.record;
        ProfilePanel& panel = View("x");
        EXPECT_EQ(panel.card.stats.at(row.line), row.text) << row.record;
    }
}

TEST(InMatchProfileText, ShortFormKeepsOneDecimalRoundingHalvesUp) {
    struct Row {
        double number;
        // 1250 is 1.25 thousand and must round up to 1.3k, where printf-style rounding of the
        // exact half would give 1.2. The unit is chosen before rounding, so 999999 reads 1000k and
        // not 1M. Negative numbers are not shortened.
        const char* text;
    } rows[] = {{0, "0"},         {999, "999"},       {1000, "1k"},          {1250, "1.3k"},  {1500, "1.5k"},
                {999999, "1000k"}, {2400000, "2.4M"}, {2500000, "2.5M"},     {1000000, "1M"}, {-4500, "-4500"}};
    for (const Row& row : rows) EXPECT_EQ(MapInfo::ToShortString(row.number), row.text) << row.number;
}

TEST_F(InMatchProfile, BannedReadsWhatTheStoredValueSays) {
    struct Row {
        const char* banned; // the JSON value; null: no key
        bool isBanned;
    } rows[] = {
        {R"("0")", false},     {R"("1")", true},          {R"("true")", true},  {R"("yes")", true},
        {R"("false")", false}, {R"("False")", false},     {R"("no")", false},   {R"(" 0 ")", false},
        {R"("")", false},      {R"("  ")", false},        {"null", false},      {nullptr, false},
        {"0", false},          {"1", true},               {"false", false},     {"true", true},
        // Texts that hold a 0 but say nothing of the sort: a count, a date, a reason.
        {R"("10")", true},     {R"("2025-03-01")", true}, {R"("cheating, 0 warnings")", true},
    };
    for (const Row& row : rows) {
        records["users/x/public"] =
            row.banned ? std::string(R"({"myUsername":"X","banned":)") + row.banned + "}" : R"({"myUsername":"X"})";
        EXPECT_EQ(View("x").card.banned, row.isBanned) << (row.banned ? row.banned : "no key");
    }
}

TEST_F(InMatchProfile, AddFriendShowsOnlyWhenNotFriends) {
    SignIn("me", "");
    records = {{"users/bob/public", BOB}, {"users/me/friends/bob", "true"}};
    EXPECT_FALSE(Active(View("bob").addFriendButton));
    EXPECT_EQ(ann->LogCount("otherIsFriend:true"), 1);

    // The same person is viewed again with the friend entry gone, so the button hidden by the
    // first view has to come back on the same card.
    records["users/me/friends/bob"] = "null";
    EXPECT_TRUE(Active(View("bob").addFriendButton)) << "the earlier answer does not carry over";
    EXPECT_EQ(ann->LogCount("otherIsFriend:null"), 1);

    // Signed out there is no friend entry to read and no button.
    PlayerDataStore::MYUID() = "";
    EXPECT_FALSE(Active(View("bob").addFriendButton));
    // The friend read would follow the clan read. The clan read being the last one sent shows that
    // no friend entry was asked for.
    EXPECT_EQ(page->CallsTo("getDataRaw").back().args.at(1), HostArg{std::string("clans/WOLF")});
}

TEST_F(InMatchProfile, TheKickButtonIsForTheViewersClanAndWorksForItsLeader) {
    struct Row {
        const char* viewerClan;
        const char* clanRecord;
        bool shown, interactable;
    } rows[] = {
        {"WOLF", WOLF_LED_BY_ME, true, true},
        {"WOLF", WOLF_LED_BY_OTHER, true, false},
        {"BEAR", WOLF_LED_BY_ME, false, false},
        // A clan record without a name is no clan a clanless viewer shares.
        {"", R"({"leader":"me"})", false, false},
    };
    for (const Row& row : rows) {
        SignIn("me", row.viewerClan);
        records = {{"users/bob/public", BOB}, {"clans/WOLF", row.clanRecord}};
        ProfilePanel& panel = View("bob");
        EXPECT_EQ(Active(panel.kickButton), row.shown) << row.viewerClan << " " << row.clanRecord;
        if (row.shown) {
            EXPECT_EQ(panel.kickButton->interactable, row.interactable) << row.clanRecord;
        }
    }

    // The leader kicks: the card closes and the page removes the member.
    SignIn("me", "WOLF");
    records = {{"users/bob/public", BOB}, {"clans/WOLF", WOLF_LED_BY_ME}};
    ProfilePanel& panel = View("bob");
    engine::EventSystem::Current().Click(panel.kickButton->gameObject());
    // The second press must do nothing, since the first has turned the button off.
    engine::EventSystem::Current().Click(panel.kickButton->gameObject());
    Frames(30);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_FALSE(panel.kickButton->interactable);
    auto kicks = page->CallsTo("removePlayerFromClan");
    ASSERT_EQ(kicks.size(), 1u) << "the button turns off after one press";
    ASSERT_EQ(kicks[0].args.size(), 4u);
    // The first three arguments are the clan, the member and the viewer. The fourth is the
    // request's id, left out of the comparison and sent back below to answer the kick.
    EXPECT_EQ(std::vector<HostArg>(kicks[0].args.begin(), kicks[0].args.begin() + 3),
              (std::vector<HostArg>{std::string("WOLF"), std::string("bob"), std::string("me")}));
    EXPECT_TRUE(page->CallsTo("startListeningForClanChanges").empty());
    page->SendMessage(PlayerDataStore::HOST_OBJECT_NAME, "OnSetDataNew",
                      "removed&" + std::get<std::string>(kicks[0].args[3]));
    Frames(2);
    // Listening for clan changes starts once the page has confirmed the removal, not when the
    // button is pressed.
    ASSERT_EQ(page->CallsTo("startListeningForClanChanges").size(), 1u);
    EXPECT_EQ(page->CallsTo("startListeningForClanChanges")[0].args,
              (std::vector<HostArg>{std::string("me"), std::string("")}));
    EXPECT_EQ(ann->LogCount("kick result: removed"), 1);
}

TEST_F(InMatchProfile, UnreadableRecordsAndClansLeaveADefaultCard) {
    SignIn("me", "WOLF");
    // "[1,2]" is valid JSON but no object, so it holds no fields either. In each case loading ends
    // and the card shows defaults, with an empty name that leaves "'s Account" as the title.
    for (const char* reply : {"null", "not json", "[1,2]"}) {
        records = {{"users/ghost/public", reply}};
        ProfilePanel& panel = View("ghost");
        EXPECT_FALSE(panel.loadingPanel->activeSelf()) << reply;
        EXPECT_EQ(panel.card.elo, PlayerDataStore::START_ELO) << reply;
        EXPECT_EQ(panel.card.stats.at(1), "Kills" + V + "0") << reply;
        EXPECT_EQ(panel.usernameTxt->text, "\r\n<size=50%><color=#C3C3C3>LEVEL 1 | NO CLAN") << reply;
        EXPECT_EQ(panel.topText->text, "'s Account") << reply;
    }
    // A clan that cannot be read changes nothing.
    records = {{"users/bob/public", BOB}, {"clans/WOLF", "null"}};
    ProfilePanel& panel = View("bob");
    // The viewer shares the tag WOLF, yet the button stays hidden because it depends on the clan's
    // record. The tag comes from bob's own record and still shows, while the colour is not filled
    // in.
    EXPECT_FALSE(Active(panel.kickButton));
    EXPECT_EQ(panel.usernameTxt->text,
              "Bob\r\n<size=50%><color=#C3C3C3>LEVEL 3 | <color=#CLAN_COLOR>[WOLF]</color> Clan");
}

TEST_F(InMatchProfile, TheCardIsKeptAndALateAnswerOfAnEarlierViewIsDropped) {
    // Nothing answers yet: both reads wait.
    Match().ShowOtherUserProfile("bob");
    Frames(30);
    ASSERT_TRUE(Match().profilePanel);
    ProfilePanel* panel = Match().profilePanel.get();
    EXPECT_TRUE(panel->loadingPanel->activeSelf());
    Match().ShowOtherUserProfile("cat");
    Frames(5);
    EXPECT_EQ(Match().profilePanel.get(), panel) << "one card per match scene";
    int cards = 0;
    // Adds one for each child that carries a card, so a second card left on the canvas would show
    // as 2.
    for (engine::Transform* child : Match().canvas->transform().Children())
        cards += child->gameObject().GetComponent<ProfilePanel>() != nullptr;
    EXPECT_EQ(cards, 1);

    auto reads = page->CallsTo("getDataRaw");
    ASSERT_EQ(reads.size(), 2u);
    auto answer = [&](const HostCall& read, const std::string& reply) {
        page->SendMessage(PlayerDataStore::HOST_OBJECT_NAME, "OnGotData",
                          reply + "&" + std::get<std::string>(read.args.at(2)));
        Frames(2);
    };
    // Answered in reverse: cat, the view now open, comes first and bob's reply arrives late. Each
    // answer carries the id of its own read, so the card can tell that bob's belongs to a view
    // already replaced.
    answer(reads[1], R"({"myUsername":"Cat"})");
    answer(reads[0], BOB);
    EXPECT_EQ(panel->card.uid, "cat");
    EXPECT_EQ(panel->topText->text, "Cat's Account");
    EXPECT_EQ(page->CallsTo("getDataRaw").size(), 2u) << "bob's answer asked for no clan";
}

TEST_F(InMatchProfile, OwnIdAndIdsThatAreNoRecordKeyReadNoPublicRecord) {
    SignIn("me", "");
    Match().ShowOtherUserProfile("me");
    // An id becomes one part of a record's path, so an empty one or one with a slash, dot or "#"
    // is turned down before a read is sent.
    for (const char* bad : {"", "bob/private", "../bob", "a.b", "x#y"}) Match().ShowOtherUserProfile(bad);
    Frames(30);
    for (const std::string& read : Reads()) EXPECT_EQ(read.find("/public"), std::string::npos) << read;
    std::vector<std::string> shown = ann->ShownErrors();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "<color=red>User not found"), shown.end());

    // A clan tag from another player's record stays one key too.
    records = {{"users/bob/public", R"({"myUsername":"Bob","clan":"../users/me"})"}};
    // The tag in bob's record contains a slash and would lead out of the clans, so no clan read
    // may follow. The search covers the reads of the whole test.
    View("bob");
    for (const std::string& read : Reads()) EXPECT_EQ(read.find("clans/"), std::string::npos) << read;
}

} // namespace
} // namespace zarn
