/*
 * Plays matches to their end on simulated clients and checks who sees victory or defeat, how long
 * the slow motion lasts, and where leaving leads. The fixture sets up clients and reads what lies
 * on a client's priority canvas; tests move the room close to its time limit or end the match
 * directly, then step frames until the awaited state appears. Static accessors work on the current
 * world, so a client's world is made current before they are used for it. The last two tests check
 * the result functions against tables of inputs.
 */
#include "rooms/MapInfo.h"

#include "editor/MapBuilder.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "modes/BattleRoyaleManager.h"
#include "player/CursorController.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "rooms/TeamSelectPanel.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"
#include "shell/AlltimeUIManager.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zarn {
namespace {

using services::realtime::Hashtable;
using test::GamePlayer;

GameModePtr TeamMode() {
    auto mode = std::make_shared<GameMode>(*test::TestMode(2, "Team Deathmatch", 600));
    mode->_teamSize = 6;
    return mode;
}

// Debug builds, so the developer log writes the team result.
struct EndOfMatchFixture : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) {
        GamePlayer& p = GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600), TeamMode()}, true);
        p.World().MakeCurrent();
        CursorController::canLock() = true;
        return p;
    }

    // The names of what the priority canvas holds now.
    static std::vector<std::string> OnTop(GamePlayer& p) {
        std::vector<std::string> names;
        for (engine::Transform* child : p.Match().priorityCanvas->transform().Children())
            names.push_back(child->gameObject().name());
        return names;
    }
    // Returns the first banner of either kind among the canvas's direct children, or null when
    // none is up. Tests take null to mean that the banner has gone, so check the result before
    // dereferencing it.
    static engine::GameObject* Banner(GamePlayer& p) {
        for (engine::Transform* child : p.Match().priorityCanvas->transform().Children()) {
            const std::string& name = child->gameObject().name();
            if (name == "VictoryPanel(Clone)" || name == "DefeatPanel(Clone)") return &child->gameObject();
        }
        return nullptr;
    }
    static std::string BannerText(GamePlayer& p) {
        engine::GameObject* banner = Banner(p);
        engine::Text* text = banner ? banner->GetComponentInChildren<engine::Text>(true) : nullptr;
        return text ? text->text : std::string();
    }
    // Picks a team on the team choice panel; the player spawns into it.
    void ChooseTeam(GamePlayer& p, const std::string& button, int teamCode) {
        p.World().MakeCurrent();
        TeamSelectPanel* panel = nullptr;
        ASSERT_TRUE(TeamSelectPanel::TryGet(panel));
        engine::Transform* target = panel->transform().Find(button);
        ASSERT_NE(target, nullptr) << button;
        // The match scene's cursor controller holds picks back for its first 1.5 s; these players waited.
        CursorController::canLock() = true;
        engine::EventSystem::Current().Click(target->gameObject());
        // Spawning takes some frames, so MyPlayer can be null at first; the team code is read once
        // the player exists.
        ASSERT_TRUE(FramesUntil([&] {
            engine::GameObject* me = p.MyPlayer();
            return me && me->GetComponent<TeamMember>()->thisTeamCode == teamCode;
        }));
    }
};

// ---- A whole match ----

TEST_F(EndOfMatchFixture, ATimedTeamMatchEndsOnceEverywhereInSlowMotionAndATieIsWonByBothTeams) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    HostAndJoin({&ann, &ben, &cat}, 2);
    ChooseTeam(ann, "Team2Button", 1); // "ct", scored in "T2S"
    ChooseTeam(ben, "Team1Button", 2); // "t", scored in "T1S"
    // cat is still choosing when the match ends.
    auto page = std::make_shared<services::host::ScriptedPage>();
    // Only ann's world gets this page, so the count of "mapPlayEnd" calls further down is ann's
    // alone and ben's leaving cannot add to it.
    services::host::HostPage::Of(ann.World()).Attach(page);
    // Two seconds left, the teams level at 12.
    ann.SetRoom({{"T2S", 12}, {"T1S", 12}, {"startTime", ann.Now() - 598}});

    GamePlayer* all[] = {&ann, &ben, &cat};
    // Game and real time of the end and of the finish step, per client.
    struct Clock {
        double endedAt = -1, finishedAt = -1;
        double endedReal = -1, finishedReal = -1;
    } clocks[3];
    auto allFinished = [&] {
        for (const Clock& c : clocks)
            if (c.finishedAt < 0) return false;
        return true;
    };
    bool slowUntilFinish = true;
    // The frame limit keeps a match that never ends from hanging the test; the assertion on
    // finishedAt then reports it.
    for (int frame = 0; frame < 1200 && !allFinished(); ++frame) {
        Frames(1);
        for (int i = 0; i < 3; ++i) {
            GamePlayer& p = *all[i];
            const engine::Time& time = p.World().time();
            Clock& c = clocks[i];
            if (c.endedAt < 0 && p.Match().matchEnded) {
                c.endedAt = time.preciseTime;
                c.endedReal = time.preciseUnscaledTime;
                EXPECT_FALSE(p.Match().defaultCamera->gameObject().activeSelf());
                if (i < 2) {
                    EXPECT_NE(p.MyPlayer(), nullptr) << "the player stays until the finish step";
                }
            }
            // On the frame where the end is first seen this does not skip, so the time scale must
            // already be lowered by then. If it were still 1, the finish would be recorded at once
            // and the 2 s difference checked below would come out as 0.
            if (c.endedAt < 0 || c.finishedAt >= 0) continue;
            if (time.timeScale == 1) {
                c.finishedAt = time.preciseTime;
                c.finishedReal = time.preciseUnscaledTime;
            } else {
                slowUntilFinish &= time.timeScale == MapInfo::GAME_ENDED_TIME_SCALE;
            }
        }
    }
    EXPECT_TRUE(slowUntilFinish);
    const char* names[] = {"ann", "ben", "cat"};
    for (int i = 0; i < 3; ++i) {
        GamePlayer& p = *all[i];
        SCOPED_TRACE(names[i]);
        ASSERT_GE(clocks[i].finishedAt, 0) << "the match ended and finished";
        // Game time runs at 0.4 of real time here, so 2 s of game time last 2 / 0.4 = 5 s of real
        // time. Checking both clocks catches a wait counted on the wrong one. The tolerances leave
        // room for whole frames.
        EXPECT_NEAR(clocks[i].finishedAt - clocks[i].endedAt, 2.0, 0.02) << "2 s of game time";
        EXPECT_NEAR(clocks[i].finishedReal - clocks[i].endedReal, 5.0, 0.05) << "5 s of real time at 0.4";
        EXPECT_EQ(p.LogCount("OnGameEnded!!!! timerInSeconds was: "), 1);
        // This line is also expected from cat, whose own score is logged as 12 without a team. The
        // defeat cat gets below therefore cannot come from comparing scores; it comes from having
        // no team.
        EXPECT_EQ(p.LogCount("bestTeamScore12, myTeamScore12"), 1);
        EXPECT_EQ(p.MyPlayer(), nullptr) << "the finish step ends the local player";
        EXPECT_TRUE(p.Match().defaultCamera->gameObject().activeSelf());
        ASSERT_TRUE(p.Match().currentGameEndedPanel);
        EXPECT_EQ(&p.Match().currentGameEndedPanel->transform().parent()->gameObject(),
                  &p.Match().priorityCanvas->gameObject());
        ASSERT_NE(Banner(p), nullptr) << "the banner stays 3 s of game time";
    }
    EXPECT_EQ(Banner(ann)->name(), "VictoryPanel(Clone)");
    EXPECT_EQ(Banner(ben)->name(), "VictoryPanel(Clone)") << "a tie is a win for every tied team";
    EXPECT_EQ(Banner(cat)->name(), "DefeatPanel(Clone)") << "no team, no team victory";
    EXPECT_EQ(BannerText(cat), "<COLOR=#E07878>DEFEAT");

    // A second end changes nothing.
    const std::vector<std::string> before = OnTop(ann);
    // The repeated call must not add a second panel or banner, nor slow the world down again after
    // the finish step has set the scale back to 1.
    ann.Match().OnGameEnded(0);
    EXPECT_EQ(ann.LogCount("Game Ended Already!"), 1);
    EXPECT_EQ(OnTop(ann), before);
    EXPECT_EQ(ann.World().time().timeScale, 1);

    // The finish step came 2 s after the end and the scale is 1 again, so 1.1 s more makes about
    // 3.1 s, just past the banner's 3 s.
    Seconds(1.1f);
    for (GamePlayer* p : all) EXPECT_EQ(Banner(*p), nullptr) << "gone 3 s of game time after the end";

    // Out of the results: one back to the menu, one straight into a new search.
    ann.Match().LeaveGameBtnPressed();
    ben.Match().FindANewMatch();
    EXPECT_FALSE(ben.Match().newMatchButton->activeSelf());
    ASSERT_TRUE(FramesUntil([&] { return ann.Scene() == "Lobby" && ben.Scene() == "Lobby"; }));
    EXPECT_EQ(page->CallsTo("mapPlayEnd").size(), 1u);
    for (GamePlayer* p : {&ann, &ben}) {
        p->World().MakeCurrent();
        EXPECT_FALSE(p->Rooms().InRoom());
        EXPECT_EQ(p->World().time().timeScale, 1);
    }
    EXPECT_EQ(cat.Room().PlayerCount(), 1);
    EXPECT_TRUE(FramesUntil([&] { return ben.Rooms().InRoom(); }, 600)) << "the menu starts matchmaking at once";
    EXPECT_FALSE(ann.Rooms().InRoom());
}

TEST_F(EndOfMatchFixture, AFreeForAllIsWonByTheFirstOnTheBoardAndTheOthersSeeTheirPlace) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    HostAndJoin({&ann, &ben, &cat});
    // The scores rank ben (300), cat (200), ann (100), which differs from the joining order, so a
    // result taken from who joined first would fail.
    const std::pair<GamePlayer*, int> scores[] = {{&ann, 100}, {&ben, 300}, {&cat, 200}};
    for (auto [p, score] : scores) {
        p->World().MakeCurrent();
        p->Rooms().LocalPlayer()->SetCustomProperties({{"score", score}});
    }
    ann.SetRoom({{"startTime", ann.Now() - 599}});
    ASSERT_TRUE(FramesUntil([&] { return ann.Match().matchEnded && ben.Match().matchEnded && cat.Match().matchEnded; },
                            200));
    for (GamePlayer* p : {&ann, &ben, &cat}) ASSERT_NE(Banner(*p), nullptr);
    EXPECT_EQ(Banner(ben)->name(), "VictoryPanel(Clone)");
    EXPECT_EQ(BannerText(cat), "<COLOR=#A3A3A3>2ND PLACE");
    EXPECT_EQ(BannerText(ann), "<COLOR=#C4905C>3RD PLACE");
}

TEST_F(EndOfMatchFixture, BattleRoyaleWinsBySurvivingShowsNoResultsAndLeavesAfterTheSlowMotion) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    HostAndJoin({&ann, &ben});
    for (GamePlayer* p : {&ann, &ben}) {
        p->World().MakeCurrent();
        // The room is hosted just as in the free-for-all test; this manager component is what
        // changes the ending, and both worlds get one because the end is called on both clients.
        p->World().CreateGameObject("BattleRoyaleManager").AddComponent<BattleRoyaleManager>();
    }
    ASSERT_NE(ann.MyPlayer(), nullptr);
    ben.World().MakeCurrent();
    ben.Rooms().Destroy(*ben.MyPlayer()); // out of the fight already
    // These frames let the loss of ben's player take effect before the end is called, since
    // survival decides the winner.
    Frames(2);

    // The manager ends the match when one player is left.
    for (GamePlayer* p : {&ann, &ben}) p->Match().OnGameEnded(0);
    // No frame is stepped after the call, so the slow motion and the banner must be in place when
    // OnGameEnded returns.
    for (GamePlayer* p : {&ann, &ben}) {
        EXPECT_EQ(p->World().time().timeScale, MapInfo::BATTLE_ROYALE_GAME_ENDED_TIME_SCALE);
        EXPECT_FALSE(p->Match().currentGameEndedPanel) << "battle royale has no results panel";
    }
    ASSERT_NE(Banner(ann), nullptr);
    EXPECT_EQ(Banner(ann)->name(), "VictoryPanel(Clone)");
    EXPECT_EQ(Banner(ben)->name(), "DefeatPanel(Clone)");
    EXPECT_EQ(BannerText(ben), "DEFEAT") << "no place is computed, the banner keeps its own text";

    // At a scale of 0.2, 10 s of real time are 2 s of game time, the same game-time wait as after
    // a team match. At 9.8 s ann must still be in the room, and the change to "Lobby" has the next
    // 60 frames to happen.
    Seconds(9.8f);
    EXPECT_TRUE(ann.Rooms().InRoom()) << "10 s of real time at 0.2";
    ASSERT_TRUE(FramesUntil([&] { return ann.Scene() == "Lobby" && ben.Scene() == "Lobby"; }, 60));
    EXPECT_FALSE(ann.Rooms().InRoom());
    EXPECT_FALSE(ben.Rooms().InRoom());
}

TEST_F(EndOfMatchFixture, TheBombDefuseEndHidesItsNotificationsAndEndsTheMatchOnce) {
    GamePlayer& ann = Add("ann");
    PlayInto(ann, 0);
    ann.World().MakeCurrent();
    engine::GameObject& notification = ann.World().CreateGameObject("VozadaruziNotificationCanvas");
    ann.Match().VozadaruziEndGame();
    EXPECT_FALSE(notification.activeSelf());
    EXPECT_TRUE(ann.Match().matchEnded);
    EXPECT_EQ(ann.LogCount("OnGameEnded!!!! timerInSeconds was: 0"), 1);

    // Without the canvas it still ends, and a second end changes nothing.
    ann.World().Destroy(notification);
    Frames(1);
    ann.Match().VozadaruziEndGame();
    // The number is left off the searched text, so an extra end with any timer value would be
    // counted too.
    EXPECT_EQ(ann.LogCount("OnGameEnded!!!! timerInSeconds was: "), 1);
    EXPECT_EQ(ann.LogCount("Game Ended Already!"), 1);
}

TEST_F(EndOfMatchFixture, LeavingAPlaytestGoesBackToTheEditorAndKeepsTheRoom) {
    GamePlayer& ann = Add("ann");
    auto page = std::make_shared<services::host::ScriptedPage>();
    services::host::HostPage::Of(ann.World()).Attach(page);
    PlayInto(ann, 0);
    ann.World().MakeCurrent();
    // The flag goes up after the match has started and turns the same leave button into a return
    // to the editor: the press is not remembered, and the page is told of no ended play.
    MapBuilder::isPlaytestingRn() = true;
    ann.Match().LeaveGameBtnPressed();
    // The match scene streams the editor in, as it streams the room's next map.
    EXPECT_EQ(AlltimeUIManager::instance()->loadingTransitionTxt->text, "Downloading ZarnEditor...");
    EXPECT_FALSE(ann.Match().leaveButtonWasPressed);
    EXPECT_TRUE(page->CallsTo("mapPlayEnd").empty());
    Frames(3);
    EXPECT_NE(ann.Scene(), "Lobby");
}

// ---- Results ----

TEST(EndOfMatchResult, TeamScoresDecideTheTeamResult) {
    engine::World world; // for the developer log
    world.MakeCurrent();
    // Keys and codes are crossed: team 1 reads "T2S" and team 2 reads "T1S". A team wins when its
    // score equals the highest of all: with 13 and 12, team 1 reads 13 and wins, team 2 reads 12
    // and loses. Code 7 reads "T4S", which is absent from its row, so it has 0 against 5 and
    // loses.
    struct Row {
        Hashtable room;
        int team;
        bool won;
        const char* why;
    } rows[] = {
        {{{"T2S", 12}, {"T1S", 12}}, 1, true, "tie, ct"},
        {{{"T2S", 12}, {"T1S", 12}}, 2, true, "tie, t"},
        {{{"T2S", 13}, {"T1S", 12}}, 1, true, "ct ahead"},
        {{{"T2S", 13}, {"T1S", 12}}, 2, false, "t behind"},
        {{{"T1S", 1}}, 2, true, "a missing score counts 0"},
        {{}, 1, true, "no scores at all is a tie"},
        {{{"T2S", 5}, {"T1S", 5}, {"T3S", 6}}, 1, false, "a third score above both"},
        {{{"T2S", 5}, {"T4S", 9}}, 4, true, "team 4 reads T4S"},
        {{{"T2S", 5}, {"T1S", 1}}, TeamMember::kNoTeam, false, "no team, even with ct ahead"},
        {{{"T2S", 5}, {"T1S", 1}}, 7, false, "an unknown code reads T4S"},
    };
    for (const Row& row : rows) EXPECT_EQ(MapInfo::TeamWon(row.room, row.team), row.won) << row.why;
}

TEST(EndOfMatchResult, DefeatBannerTexts) {
    // Places count from zero, so 0 gives "1ST" and 10 gives "11TH". A team match ignores the
    // place. With no place, or a negative one, there is no text at all, and the banner then keeps
    // what it already shows, as in the battle royale test.
    struct Row {
        bool teams;
        std::optional<int> place;
        std::optional<std::string> text;
    } rows[] = {
        {true, std::nullopt, "<COLOR=#E07878>DEFEAT"},
        {true, 3, "<COLOR=#E07878>DEFEAT"},
        {false, 0, "<COLOR=#FFD900>1ST PLACE"},
        {false, 1, "<COLOR=#A3A3A3>2ND PLACE"},
        {false, 2, "<COLOR=#C4905C>3RD PLACE"},
        {false, 3, "<COLOR=WHITE>4TH PLACE"},
        {false, 10, "<COLOR=WHITE>11TH PLACE"},
        {false, std::nullopt, std::nullopt},
        {false, -1, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MapInfo::DefeatBannerText(row.teams, row.place), row.text) << row.place.value_or(-1);
}

} // namespace
} // namespace zarn
