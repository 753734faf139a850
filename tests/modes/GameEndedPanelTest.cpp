/*
 * Checks what the results panel does once a match is over: the rating and vote arithmetic as plain
 * calculations, the rest on game clients that share a room. A test hosts the room, scores kills,
 * lets frames pass so the clients can exchange them, then ends the match on a client, which opens
 * that client's panel. From there it reads what was booked in the player's own store, or clicks
 * the map votes and follows the clients into the next match. Score, store and event calls are
 * static and act on the current world, so the helpers make their player's world current first.
 */
#include "modes/GameEndedPanel.h"

#include "engine/GameObject.h"
#include "menus/LobbyPlayerUI.h"
#include "rooms/LobbyPlayer.h"

#include "catalogue/GameMode.h"
#include "catalogue/RoomProperties.h"
#include "data/PlayerDataStore.h"
#include "engine/EventSystem.h"
#include "engine/World.h"
#include "modes/LeaderboardManager.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "shell/AlltimeUIManager.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zarn {
namespace {

using test::GamePlayer;

TEST(Rating, WorkedCases) {
    engine::World world;
    world.MakeCurrent();
    struct Case {
        int elo, kills, deaths, rank, rows, gamesPlayed;
        float factor;
        int expected;
        const char* why;
    };
    // The rank counts from zero and rows is the size of the board, so rank 0 of 2 is the first of
    // two. The factor is the part that varies in a real match, between 0.85 and 1.15; fixing it
    // here makes each result exact.
    const std::vector<Case> cases{
        // kdr 1: base 32 * (0.5 - 1/(1+10^0)) = 0; rank (2*0.5 - 0)*4 = 4; kindness t=(3500-20000)/-19900=0.829,
        // 0.687*50 = 34; s = 38, v = 38; delta = 0.2 * 38 * 5.0 * 2.5 = 95.
        {3500, 1, 0, 0, 2, 1, 1.0f, 3595, "first match, first of two"},
        // kdr 0.05: base 32 * (0.025 - 1/(1+10^(0.95/400))) = -15.16 -> -15; rank (25 - 49)*4 = -96;
        // kindness t=0.9975 -> 49; s = -62; delta = 0.2 * -62 * 12.5 = -155; 150 - 155 is under the floor.
        {150, 1, 20, 49, 50, 1, 1.0f, 100, "the floor"},
        // As the first case at the sixth match: games multiplier 1.0, delta = 0.2 * 38 * 2.5 = 19.
        {3500, 1, 0, 0, 2, 6, 1.0f, 3519, "seasoned player"},
        // 20 kills: 1.4; kdr 20: base 32 * (10 - 1/(1+10^(-19/400))) = 32 * 9.473 = 303; rank (1 - 0)*4 = 4;
        // kindness 34; s = 341; factor 0.85 -> 289; delta = 1.4 * 289 * 5 * 2.5 = 5057 -> capped at 400.
        {3500, 20, 0, 0, 2, 1, 0.85f, 3900, "the cap"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameEndedPanel::NewElo(c.elo, c.kills, c.deaths, c.rank, c.rows, c.gamesPlayed, c.factor), c.expected)
            << c.why;

    // E = 19500, kdr 1, first of 50: kindness 0, rank (25 - 0)*4 = 100 = v; damped 12, then 2, then 0.
    EXPECT_EQ(GameEndedPanel::CalculateEloChange(19500, 1, 0, 50, 1.0f), 0);
    // E = 16000: kindness t=0.201 -> 2; s = 102; 102 * 0.6 = 61, minus 3.
    EXPECT_EQ(GameEndedPanel::CalculateEloChange(16000, 1, 0, 50, 1.0f), 58);
}

TEST(Vote, FindIndexOfMax) {
    // A tie goes to the lowest index: {1, 3, 3} gives 1, not 2. A row of zeros gives 0, so the
    // caller gets a usable index even when nobody has voted.
    const std::vector<std::pair<std::array<int, 3>, int>> cases{{{2, 2, 1}, 0}, {{1, 3, 3}, 1}, {{0, 0, 0}, 0}, {{0, 0, 1}, 2}};
    for (const auto& [votes, winner] : cases) EXPECT_EQ(GameEndedPanel::FindIndexOfMax(votes), winner);
}

struct ResultsFixture : test::GameClientsFixture {
    // Read when players are added and the room is hosted, so a test that needs another mode must
    // assign it before calling Three() or Add().
    GameModePtr mode = test::TestMode(0, "Free For All", 600);

    // The result keeps the order ann, ben, cat, because a braced list is evaluated left to right.
    // Tests index it by that order, and it is also the order in which the players are handed to
    // HostAndJoin.
    std::vector<GamePlayer*> Three(bool hidden = false) {
        std::vector<GamePlayer*> all{&Add("ann", {mode}), &Add("ben", {mode}), &Add("cat", {mode})};
        HostAndJoin({all[0], all[1], all[2]}, mode->id, hidden);
        Frames(5);
        return all;
    }
    // The match controller ends the match on a client and opens its results.
    static GameEndedPanel& End(GamePlayer& p) {
        MapInfo& match = p.Match();
        match.OnGameEnded(0);
        // Read after OnGameEnded, since that call is what puts the panel object in place. Without
        // an object the result is null, which the expectation below reports.
        GameEndedPanel* panel =
            match.currentGameEndedPanel ? match.currentGameEndedPanel->GetComponent<GameEndedPanel>() : nullptr;
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // Each kill is worth 100 points. The visible flag says whether kills count towards stored
    // progress; it is separate from the room's hidden flag, so a private-room test has to pass
    // false here as well.
    static void Kills(GamePlayer& p, int kills, bool visible = true) {
        p.World().MakeCurrent();
        for (int i = 0; i < kills; ++i) LeaderboardManager::AddScoreAndKill(100, visible);
    }
    // The fallback comes back when the key was never written. Passing -1 therefore tells an
    // untouched entry from a real value, while passing 0 treats the two alike.
    static int Stored(GamePlayer& p, const std::string& key, int otherwise) {
        p.World().MakeCurrent();
        return PlayerDataStore::GetInt(key, otherwise);
    }
};

// Ann 2 kills, Ben 1, Cat none, in a listed room.
TEST_F(ResultsFixture, AThreePlayerMatchBooksRatingGamesAndWinsForEach) {
    auto all = Three();
    Kills(*all[0], 2);
    Kills(*all[1], 1);
    // The kills have to travel from the client that scored them to the others before any match
    // ends, or the boards would not agree on the order.
    Frames(5);
    std::vector<GameEndedPanel*> panels;
    for (GamePlayer* p : all) panels.push_back(&End(*p));

    // The podium: the three best as cards, in board order, the winner's dancing 5 s later.
    for (GameEndedPanel* panel : panels)
        for (std::size_t place = 0; place < 3; ++place) {
            ASSERT_TRUE(panel->topPlayerUIs[place]);
            EXPECT_EQ(panel->topPlayerUIs[place]->playerNameTxt->text, all[place]->Rooms().NickName());
        }
    // Ben's panel is inspected for Ann's card, so the dance is checked on a client other than the
    // winner's. Other worlds become current while frames run, hence the switch on every call. A
    // character that does not exist counts as not dancing.
    auto winnerDances = [&] {
        all[1]->World().MakeCurrent();
        const LobbyPlayer* character = panels[1]->topPlayerUIs[0]->myLobbyPlayer.get();
        return character && character->IsDancing();
    };
    Frames(2); // past the weapon's rebind
    all[1]->World().MakeCurrent();
    // The clock starts two frames after the panels opened; the tolerance of 0.1 s below leaves
    // room for that gap.
    const double shown = all[1]->World().time().preciseUnscaledTime;
    EXPECT_FALSE(winnerDances()) << "not at once";
    ASSERT_TRUE(FramesUntil(winnerDances, 1200));
    EXPECT_NEAR(all[1]->World().time().preciseUnscaledTime - shown, 5, 0.1);

    for (GamePlayer* p : all) EXPECT_EQ(Stored(*p, "gamesPlayed", 0), 1);
    EXPECT_EQ(Stored(*all[0], "gamesWon", 0), 1);
    EXPECT_EQ(Stored(*all[1], "gamesWon", 0), 0);
    EXPECT_EQ(Stored(*all[2], "gamesWon", 0), 0);
    // Ann: kdr 2, base 32 * (1 - 1/(1+10^(-1/400))) = 15.95 -> 15; rank (1.5 - 0)*4 = 6; kindness 34;
    // s = 55; v from 46 (x0.85) to 63 (x1.15); delta = 0.2 * v * 5 * 2.5 = 2.5 v: 115 to 157.
    const int ann = Stored(*all[0], "elo", -1);
    // With no stored rating the sum starts from 3500, and the random factor allows only bounds:
    // 3500 + 115 = 3615 and 3500 + 157 = 3657. Ben's bounds follow in the same way, 3500 + 75 and
    // 3500 + 102.
    EXPECT_GE(ann, 3615);
    EXPECT_LE(ann, 3657);
    // Ben: kdr 1, base 0; rank (1.5 - 1)*4 = 2; s = 36; v 30 to 41; delta 75 to 102.
    const int ben = Stored(*all[1], "elo", -1);
    EXPECT_GE(ben, 3575);
    EXPECT_LE(ben, 3602);
    EXPECT_EQ(Stored(*all[2], "elo", -1), -1) << "no kills, no rating change";
}

TEST_F(ResultsFixture, APrivateMatchBooksGamesButNeverTheRatingOrDoubleZp) {
    auto all = Three(true);
    Kills(*all[0], 3, false);
    Frames(5);
    GameEndedPanel& panel = End(*all[0]);
    EXPECT_EQ(Stored(*all[0], "gamesPlayed", 0), 1);
    EXPECT_EQ(Stored(*all[0], "gamesWon", 0), 1);
    // Ann has three kills here, so the missing rating comes from the private room and not from the
    // rule that spared Cat in the public match.
    EXPECT_EQ(Stored(*all[0], "elo", -1), -1);
    EXPECT_EQ(panel.zpEarnedThisMatch, 0) << "private ZP never reached the balance, so there is nothing to double";
    // The offer still names 10 ZP although nothing was earned, so the text does not simply repeat
    // or double the match's earnings.
    EXPECT_EQ(panel.doubleZPTxts[0]->text, "Get <color=yellow>10 ZP");
}

// A team match keeps its board still in the last two seconds; the results
// still count the kills made then.
TEST_F(ResultsFixture, TheResultsCountKillsFromTheFrozenLastSeconds) {
    // The changed team size goes into a copy, which must replace the fixture's mode before Three()
    // hands it to the clients and the room.
    auto teams = std::make_shared<GameMode>(*mode);
    teams->_teamSize = 2;
    mode = teams;
    auto all = Three();
    // Every client's timer is set before the kills are scored, so the boards are already frozen
    // when the kills arrive.
    for (GamePlayer* p : all) p->Match().lastKnownTimerInSeconds = 1;
    Kills(*all[2], 2);
    Frames(5);
    for (GamePlayer* p : all) End(*p);
    // Cat joins last and ties are listed in actor order, so a board left at its frozen zeros would
    // put Ann first. Only counting the late kills gives Cat the win.
    EXPECT_EQ(Stored(*all[2], "gamesWon", 0), 1) << "cat's two kills put her first";
    EXPECT_EQ(Stored(*all[0], "gamesWon", 0), 0);
    all[0]->World().MakeCurrent();
    ASSERT_NE(LeaderboardManager::Instance(), nullptr);
    EXPECT_EQ(LeaderboardManager::Instance()->currentPlayerDatas.front().kills, 2);
}

struct VoteFixture : ResultsFixture {
    std::vector<GameEndedPanel*> panels;
    // Panels are appended in the order of the clients, so panels[i] belongs to all[i]. The two
    // frames let the panels run before a test clicks on them.
    void EndAll(const std::vector<GamePlayer*>& all) {
        for (GamePlayer* p : all) panels.push_back(&End(*p));
        Frames(2);
    }
    // The click goes through the event system and not straight to a handler, so the wiring of the
    // button is tested too.
    static void Click(GamePlayer& p, engine::Button& button) {
        p.World().MakeCurrent();
        engine::EventSystem::Current().Click(button.gameObject());
    }
    // A missing key gives -1, which keeps an option without any vote apart from a stored count of
    // 0.
    static int RoomInt(GamePlayer& p, const std::string& key) {
        p.World().MakeCurrent();
        return RoomProperties::GetInt(p.RoomTable(), key).value_or(-1);
    }
};

TEST_F(VoteFixture, ThreeClientsVoteAtOnceAndAllLoadTheNextMapInTheSameRoom) {
    auto all = Three();
    // The options are taken before the match ends, because the next match brings its own. Button 1
    // stands for maps[1], whose scene index is kept for the checks after the load.
    auto next = RoomProperties::GetNextMaps(all[0]->RoomTable());
    ASSERT_TRUE(next) << "the match controller offers the next maps";
    const int chosen = next->maps[1];
    EndAll(all);
    // No frame passes between the three clicks, so no client has seen another's vote yet. If each
    // wrote its own count plus one, the total would end at 1 instead of 3.
    for (std::size_t i = 0; i < all.size(); ++i) Click(*all[i], *panels[i]->mapVoteBtns[1]);
    Click(*all[0], *panels[0]->mapVoteBtns[2]); // one vote per panel
    Frames(10);
    for (GamePlayer* p : all) {
        EXPECT_EQ(RoomInt(*p, "map1votes"), 3) << "no vote is lost";
        EXPECT_EQ(RoomInt(*p, "map2votes"), -1);
    }

    // All clients must be in the chosen scene at the same poll; a client still loading, or back in
    // the menu, keeps the wait going.
    ASSERT_TRUE(FramesUntil([&] {
        for (GamePlayer* p : all)
            if (!InMatch(*p) || p->World().scenes().GetActiveScene().buildIndex != chosen) return false;
        return true;
    }, 3000));
    for (GamePlayer* p : all) {
        EXPECT_EQ(p->Room().Name(), "arena");
        EXPECT_EQ(RoomInt(*p, "C1"), chosen);
        EXPECT_TRUE(p->Room().IsOpen());
        EXPECT_TRUE(RoomProperties::GetNextMaps(p->RoomTable())) << "the options of the match after travel along";
    }
}

// Trickshot forces two maps, so the match controller offers [[12, 13], [10, 10, 10]].
TEST_F(VoteFixture, AForcedModeWithTwoMapsOffersBothAndEveryClientCountsTheVote) {
    mode = test::TestMode(GameMode::TRICK_ID, "Trickshot", 600, {12, 13});
    GamePlayer& ann = Add("ann", {mode});
    GamePlayer& ben = Add("ben", {mode});
    HostAndJoin({&ann, &ben}, mode->id);
    Frames(5);
    // The first list holds the maps and the second the modes, matched by index. The mode list
    // keeps three entries although there are only two maps, so the number of options follows the
    // map list.
    ASSERT_EQ(*ann.RoomTable().Find("nextMaps"),
              services::realtime::Value(services::realtime::Value::Array{services::realtime::Value::IntArray{12, 13},
                                                                         services::realtime::Value::IntArray{10, 10, 10}}));
    EndAll({&ann, &ben});
    Click(ann, *panels[0]->mapVoteBtns[1]);
    Click(ben, *panels[1]->mapVoteBtns[1]);
    Frames(10);
    // The expected label has three lines: map, mode and votes. Both clients must show the total of
    // 2 and not just their own vote.
    const std::string shown = AlltimeUIManager::SceneNameFromBuildIndex(13) + "\r\nTrickshot\r\n<color=yellow><size=150%>2 Votes";
    for (std::size_t i = 0; i < 2; ++i) {
        GamePlayer& p = i == 0 ? ann : ben;
        EXPECT_EQ(RoomInt(p, "map1votes"), 2) << p.World().name();
        EXPECT_TRUE(panels[i]->mapVoteGOs[0]->activeSelf());
        EXPECT_TRUE(panels[i]->mapVoteGOs[1]->activeSelf());
        EXPECT_FALSE(panels[i]->mapVoteGOs[2]->activeSelf()) << "no third map to offer";
        EXPECT_EQ(panels[i]->mapVoteTxts[1]->text, shown);
    }
    ASSERT_TRUE(FramesUntil([&] {
        for (GamePlayer* p : {&ann, &ben})
            if (!InMatch(*p) || p->World().scenes().GetActiveScene().buildIndex != 13) return false;
        return true;
    }, 3000));
    for (GamePlayer* p : {&ann, &ben}) EXPECT_EQ(RoomInt(*p, "C0"), GameMode::TRICK_ID);
}

TEST_F(VoteFixture, WithoutOptionsTheNextMapIsARandomMapOfTheMode) {
    GamePlayer& ann = Add("ann", {mode});
    HostAndJoin({&ann});
    // A null value removes the property from the room, which the assertion below confirms before
    // the match ends.
    ann.SetRoom({{"nextMaps", nullptr}});
    Frames(3);
    ASSERT_FALSE(RoomProperties::GetNextMaps(ann.RoomTable()));
    EndAll({&ann});
    ann.World().MakeCurrent();
    // Called directly, without votes or the wait for the panel's own start. The world has to be
    // current because the call happens outside a frame.
    panels[0]->StartNewGame();
    Frames(3);
    // The map is drawn at random, so the test can check only that it belongs to the known maps.
    const int map = RoomInt(ann, "C1");
    EXPECT_NE(std::find(NetworkManager::ALL_MAPS.begin(), NetworkManager::ALL_MAPS.end(), map),
              NetworkManager::ALL_MAPS.end())
        << "map " << map;
}

} // namespace
} // namespace zarn
