/*
 * Follows a team match from the choice of a team to the score. A choice is checked against the
 * join rules, written to the player's team property and sent through the room, and the player
 * spawns once the join has arrived, so the tests step frames between a click and its check. Bare
 * clients, which are network connections without a game around them, fill teams by writing that
 * property directly. Lists, markers and scores are read on each client separately, because each
 * keeps its own view of the room.
 */
#include "rooms/MapInfo.h"

#include "catalogue/RoomProperties.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "player/CursorController.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "rooms/TeamSelectPanel.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "services/realtime/PlayerTeams.h"
#include "shell/PlatformDetector.h"
#include "shell/CameraFacingBillboard.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zarn {
namespace {

using services::realtime::Hashtable;
using services::realtime::PlayerTeams;
using services::realtime::RealtimeClient;
using services::realtime::Team;
using services::realtime::Value;
using test::GamePlayer;

constexpr int kTeamDeathmatch = 2;

// Changes a copy, so every call gives a separate mode and a team size set for one case cannot leak
// into another. A size of 0 stands for a mode without teams.
GameModePtr TeamMode(int teamSize) {
    auto mode = std::make_shared<GameMode>(*test::TestMode(kTeamDeathmatch, "Team Deathmatch", 600));
    mode->_teamSize = teamSize;
    return mode;
}

std::vector<GameModePtr> Modes() { return {test::TestMode(0, "Free For All", 600), TeamMode(4)}; }

struct TeamsFixture : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) {
        GamePlayer& p = GameClientsFixture::Add(name, Modes(), true);
        p.World().MakeCurrent();
        CursorController::canLock() = true;
        return p;
    }

    // The panel this client opened last; null when none is open.
    static TeamSelectPanel* Panel(GamePlayer& p) {
        // TryGet() searches the current world. Click() relies on this switch too, since it then
        // sets the cursor flag and sends the click for the same client.
        p.World().MakeCurrent();
        TeamSelectPanel* panel = nullptr;
        return TeamSelectPanel::TryGet(panel) ? panel : nullptr;
    }
    static void Click(GamePlayer& p, const std::string& button) {
        // A failed ASSERT leaves this helper but not the test that called it.
        TeamSelectPanel* panel = Panel(p);
        ASSERT_NE(panel, nullptr) << p.World().name();
        // Buttons are found by object name under the panel: "Team1Button" picks "t" and
        // "Team2Button" picks "ct".
        engine::Transform* target = panel->transform().Find(button);
        ASSERT_NE(target, nullptr) << button;
        // The match scene's cursor controller holds picks back for its first 1.5 s; these players waited.
        CursorController::canLock() = true;
        engine::EventSystem::Current().Click(target->gameObject());
    }
    // Empty while the player has no team.
    static std::optional<Team> TeamOf(GamePlayer& p) {
        p.World().MakeCurrent();
        return p.Rooms().Teams().LocalTeam();
    }
    // Team name -> nicknames in actor order, as `p` lists them.
    static std::map<std::string, std::vector<std::string>> Lists(GamePlayer& p) {
        p.World().MakeCurrent();
        std::map<std::string, std::vector<std::string>> lists;
        for (const Team& team : p.Rooms().Teams().AvailableTeams()) {
            std::vector<services::realtime::Player*> members;
            p.Rooms().Teams().TryGetTeamMembers(team.code, members);
            for (auto* member : members) lists[team.name].push_back(member->NickName());
            // Creates the entry even when the team has no members, so a comparison sees an empty
            // list and not a missing team.
            lists[team.name];
        }
        return lists;
    }
};

TEST_F(TeamsFixture, JoinRulesCompareTheTeamsAsTheMoveWouldLeaveThem) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann}, kTeamDeathmatch);
    std::vector<RealtimeClient*> others;
    // Six are enough for the fullest case, three in each team, with Ann as the seventh player.
    for (int i = 0; i < 6; ++i) {
        RealtimeClient& bare = Bare();
        // A bare client has no match to set up its teams, so it gets the list by hand before it
        // joins.
        bare.Teams().SetAvailableTeams(TeamMember::RoomTeams());
        ASSERT_TRUE(bare.JoinRoom("arena"));
        ASSERT_TRUE(FramesUntil([&] { return bare.InRoom(); }));
        others.push_back(&bare);
    }
    // Writes the team as a byte, as the property expects, or a null value to take the client out
    // of its team.
    auto put = [](RealtimeClient& client, int code) {
        Hashtable change;
        change.Set(PlayerTeams::kTeamKey, code == TeamMember::kNoTeam ? Value() : Value(static_cast<std::uint8_t>(code)));
        ASSERT_TRUE(client.LocalPlayer()->SetCustomProperties(change));
    };
    constexpr int T = TeamMember::T_CODE, CT = TeamMember::CT_CODE, NONE = TeamMember::kNoTeam;
    // The two counts cover the bare clients only. Ann comes on top through `mine`, so 2 and 2 with
    // Ann in T means three against two.
    struct Case {
        const char* what;
        int teamSize;
        int othersInT, othersInCt, mine;
        const char* choice;
        bool allowed;
        const char* result;
    };
    const std::string tooMany = "This Team has too many people compared to other teams";
    // Sizes are compared as they would be after the move, and a lead of one is allowed. Joining t
    // at 3:2 would give 4:2, refused; at 2:2 it gives 3:2, allowed. Leaving a team counts as well:
    // from 2:2, with Ann in ct, a move to t would give 3:1, refused. A full team is reported as
    // full even where the lead would also be too large.
    const Case cases[] = {
        {"the larger team", 4, 3, 2, NONE, "t", false, tooMany.c_str()},
        {"the smaller team", 4, 3, 2, NONE, "ct", true, "Success"},
        {"one ahead after joining", 4, 2, 2, NONE, "t", true, "Success"},
        {"a full team", 4, 4, 2, NONE, "t", false, "This team is full"},
        {"both teams full", 3, 3, 3, NONE, "t", false, "Both teams are full!"},
        {"the own team", 4, 2, 2, T, "t", false, "You are already on the team t"},
        {"from the larger team", 4, 2, 2, T, "ct", true, "Success"},
        {"from the smaller team", 4, 3, 1, CT, "t", false, tooMany.c_str()},
        {"between equal teams", 4, 2, 1, CT, "t", false, tooMany.c_str()},
        {"outside a team mode", 0, 0, 0, NONE, "t", false,
         "CanJoinTeam internal error. Not in a teams mode or Team Size is too small"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With 3 in T and 2 in CT, clients 0 to 2 get T, 3 and 4 get CT and 5 gets none. All six
        // are written again for every case, so nothing carries over from the case before.
        for (std::size_t i = 0; i < others.size(); ++i) {
            int code = static_cast<int>(i) < c.othersInT                    ? T
                       : static_cast<int>(i) < c.othersInT + c.othersInCt ? CT
                                                                          : NONE;
            put(*others[i], code);
        }
        ann.World().MakeCurrent();
        put(ann.Rooms(), c.mine);
        // The changes of the other clients must reach Ann first, because CanJoinTeam() judges by
        // the lists her client holds.
        Frames(3);
        ann.World().MakeCurrent();
        // Replaces just the mode on Ann's client; the room and its members stay the same through
        // all cases.
        NetworkManager::currentGameMode() = TeamMode(c.teamSize);
        std::string result;
        bool wasNullBefore = false;
        const Team chosen = *ann.Rooms().Teams().TryGetTeamByName(c.choice);
        EXPECT_EQ(ann.Match().CanJoinTeam(chosen, result, wasNullBefore), c.allowed);
        EXPECT_EQ(result, c.result);
        // Reported for refused choices as well as for allowed ones.
        EXPECT_EQ(wasNullBefore, c.mine == NONE);
    }
}

TEST_F(TeamsFixture, ThreePlayersChooseTeamsAndEveryoneSeesTheSameLists) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    HostAndJoin({&ann, &ben, &cat}, kTeamDeathmatch);
    Frames(3);
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        ASSERT_NE(Panel(*p), nullptr) << "a team match starts with the choice";
        EXPECT_EQ(p->MyPlayer(), nullptr) << "nobody spawns before choosing";
    }

    Click(ann, "Team1Button"); // "t"
    Seconds(0.5f);
    EXPECT_EQ(Panel(ann), nullptr) << "an approved choice closes the panel";
    // Ann is alone in t, so Ben would make it 2:0.
    Click(ben, "Team1Button");
    Frames(3);
    ASSERT_NE(Panel(ben), nullptr) << "refused: t would be two ahead";
    EXPECT_EQ(Panel(ben)->errorTxt->text,
              "<color=red>This Team has too many people compared to other teams</color>");
    EXPECT_EQ(Panel(ben)->team1List->text, ann.Rooms().NickName());
    // The loading panel must be gone after a refusal, or Ben could not choose again.
    EXPECT_FALSE(Panel(ben)->loadingPanel->activeSelf());
    Click(ben, "Team2Button");
    Frames(3);
    // The teams stand at 1:1 now, so Cat makes t 2:1, which is allowed.
    Click(cat, "Team1Button");
    Frames(3);

    // Read from the clients because the game gives its own nicknames, which differ from the names
    // passed to Add().
    const std::string a = ann.Rooms().NickName(), b = ben.Rooms().NickName(), c = cat.Rooms().NickName();
    const std::map<std::string, std::vector<std::string>> chosen{{"ct", {b}}, {"t", {a, c}}};
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        SCOPED_TRACE(p->World().name());
        EXPECT_EQ(Lists(*p), chosen);
        ASSERT_NE(p->MyPlayer(), nullptr) << "spawned once the join arrived";
        EXPECT_FALSE(p->Match().waitingForSpawn);
        // Every copy of every player carries its owner's team.
        for (TeamMember* member : p->World().FindObjectsOfType<TeamMember>()) {
            auto* owner = member->GetComponent<services::realtime::NetworkView>()->Owner();
            EXPECT_EQ(member->thisTeamCode, owner->NickName() == b ? TeamMember::CT_CODE : TeamMember::T_CODE)
                << owner->NickName();
        }
    }

    // On ann's client, cat's copy is a teammate's and ben's an opponent's.
    ann.World().MakeCurrent();
    // The marker is built by hand here so that UpdateState() has a canvas, a text and an image to
    // change.
    for (TeamMember* member : ann.World().FindObjectsOfType<TeamMember>()) {
        auto* owner = member->GetComponent<services::realtime::NetworkView>()->Owner();
        if (owner->IsLocal()) continue;
        engine::GameObject& tag = ann.World().CreateGameObject("GlobalCanvas");
        tag.transform().SetParent(&member->transform(), false);
        member->globalCanvas = tag.AddComponent<CameraFacingBillboard>();
        member->nameTxt = tag.AddComponent<engine::Text>();
        member->hpImages = {tag.AddComponent<engine::Image>()};
        member->UpdateState(false);
        const bool mate = owner->NickName() == c;
        SCOPED_TRACE(mate ? "teammate" : "opponent");
        // The name's colour follows the member's own team, while the health colour and the layer
        // depend on whether the member is on Ann's side.
        EXPECT_EQ(member->nameTxt->color, mate ? member->terroristWhiteColor : member->counterTerroristWhiteColor);
        EXPECT_EQ(member->hpImages[0]->color, mate ? member->hpTeamMemeberColor : engine::Color::white());
        EXPECT_EQ(tag.layer() == TeamMember::OPPONENT_DISPLAY_LAYER, !mate);
    }

    // Cat, still on "t", is switched to the smaller team.
    cat.World().MakeCurrent();
    // Goes straight to the match without a panel. The teams change from 2:1 to 1:2, which keeps
    // within the allowed lead.
    cat.Match().OnChosenTeam("ct", nullptr, nullptr);
    Frames(3);
    for (GamePlayer* p : {&ann, &ben, &cat})
        EXPECT_EQ(Lists(*p), (std::map<std::string, std::vector<std::string>>{{"ct", {b, c}}, {"t", {a}}}))
            << p->World().name();

    // Kills score for the killer's team, and every client shows the room's score.
    ann.World().MakeCurrent();
    TeamMember* annTeam = ann.MyPlayer()->GetComponent<TeamMember>();
    annTeam->OnKilledOther();
    // The first score goes through the room before the second kill adds to it.
    Frames(3);
    annTeam->OnKilledOther();
    Frames(3);
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        // Ann's team "t" is stored under the TEAM_1 key and kept locally in previousTeam0Score;
        // both mean the same team. The other team has not scored, so its key is absent, not 0.
        EXPECT_EQ(RoomProperties::GetInt(p->RoomTable(), MapInfo::TEAM_1_TOTAL_SCORE_KEY), 2);
        EXPECT_EQ(p->Match().previousTeam0Score, 2);
        EXPECT_FALSE(p->RoomTable().Contains(MapInfo::TEAM_2_TOTAL_SCORE_KEY));
    }
}

TEST_F(TeamsFixture, AutoPickTakesTheSmallerTeamAfterItsCountdown) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    HostAndJoin({&ann, &ben}, kTeamDeathmatch);
    Frames(2);
    TeamSelectPanel* panel = Panel(ann);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->titleTxt->text, "Select a Team!\r\n<size=60%>Auto-Selecting in: 5");
    // The title drops by one each second: 5 at the start, 4 after one second, 3 after two, still 3
    // at 2.6 s.
    Seconds(2.6f);
    EXPECT_EQ(Panel(ann)->titleTxt->text, "Select a Team!\r\n<size=60%>Auto-Selecting in: 3");

    // Equal teams pick "t": both are empty when ann's countdown ends, ann was first.
    Seconds(3.6f);
    // About 6.2 s have passed, so both countdowns have run out. The number in each Team is its
    // code, 2 for "t" and 1 for "ct", not its size.
    EXPECT_EQ(TeamOf(ann), (Team{"t", 2}));
    EXPECT_EQ(TeamOf(ben), (Team{"ct", 1})) << "ben's pick saw t ahead";
    EXPECT_NE(ann.MyPlayer(), nullptr);
    EXPECT_NE(ben.MyPlayer(), nullptr);
}

TEST_F(TeamsFixture, ARefusalRestartsTheCountdownAndTheAutoPick) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    HostAndJoin({&ann, &ben}, kTeamDeathmatch);
    Frames(2);
    Click(ben, "Team1Button");
    // Uses up part of Ann's countdown, so that the 5 checked after her refusal proves a restart.
    Seconds(2);
    // t is one ahead; ann asking for it is refused and the panel starts over.
    Click(ann, "Team1Button");
    Frames(2);
    ASSERT_NE(Panel(ann), nullptr);
    EXPECT_EQ(Panel(ann)->errorTxt->text, "<color=red>This Team has too many people compared to other teams</color>");
    EXPECT_EQ(Panel(ann)->titleTxt->text, "Select a Team!\r\n<size=60%>Auto-Selecting in: 5");
    // 4.5 s after the restart the title must have dropped four times, from 5 to 1. If the old
    // countdown were still running beside the new one, it would drop faster.
    Seconds(4.5f);
    EXPECT_EQ(Panel(ann)->titleTxt->text, "Select a Team!\r\n<size=60%>Auto-Selecting in: 1")
        << "one countdown, one second at a time";
    EXPECT_FALSE(TeamOf(ann)) << "the first auto-pick went with the first countdown";
    // Now 6.5 s after the refusal, past the new countdown. Ben is alone in t, so the pick goes to
    // ct.
    Seconds(2);
    EXPECT_EQ(TeamOf(ann), (Team{"ct", 1}));
    EXPECT_NE(ann.MyPlayer(), nullptr);
}

TEST_F(TeamsFixture, OnMobileWebTheAutomaticChoiceFallsBackToTheOtherTeamAndThenToThePanel) {
    // Teams of one: the host takes t, a bare player ct, so both are full.
    GamePlayer& host = GameClientsFixture::Add("host", {test::TestMode(0, "Free For All", 600), TeamMode(1)}, true);
    GamePlayer& ann = GameClientsFixture::Add("ann", {test::TestMode(0, "Free For All", 600), TeamMode(1)}, true);
    HostAndJoin({&host}, kTeamDeathmatch);
    Frames(2);
    Click(host, "Team1Button");
    Frames(2);
    ASSERT_EQ(TeamOf(host), (Team{"t", 2}));
    RealtimeClient& bare = Bare();
    // Ct is filled through the property alone, so no second game client is needed for it.
    bare.Teams().SetAvailableTeams(TeamMember::RoomTeams());
    ASSERT_TRUE(bare.JoinRoom("arena"));
    ASSERT_TRUE(FramesUntil([&] { return bare.InRoom(); }));
    Hashtable inCt;
    inCt.Set(PlayerTeams::kTeamKey, Value(static_cast<std::uint8_t>(TeamMember::CT_CODE)));
    ASSERT_TRUE(bare.LocalPlayer()->SetCustomProperties(inCt));
    Frames(3);

    // Ann asks again as the team switch does, now on the mobile web, with the panel of her start closed.
    JoinArena(ann);
    Frames(2);
    ASSERT_NE(Panel(ann), nullptr);
    ann.World().Destroy(Panel(ann)->gameObject());
    Frames(1);
    ASSERT_EQ(Panel(ann), nullptr);
    // Switched on after the join, so Ann's start still went the ordinary way with a panel and just
    // the call below takes the mobile path.
    PlatformDetector::flags().isMobileWeb = true;
    // The automatic choice is refused by one team and then by the other, both at 1 of 1, and ends
    // with the panel.
    ann.Match().ShowSelectTeamPanel();
    Frames(2);
    EXPECT_FALSE(TeamOf(ann));
    ASSERT_NE(Panel(ann), nullptr) << "refused by both teams, the player gets the panel";

    // Once ct has room, the panel's own pick takes it.
    Hashtable noTeam;
    noTeam.Set(PlayerTeams::kTeamKey, Value());
    ASSERT_TRUE(bare.LocalPlayer()->SetCustomProperties(noTeam));
    ann.World().MakeCurrent();
    // Nobody clicks from here on, so the flag that Click() would set is set by hand.
    CursorController::canLock() = true;
    // Outlasts the panel's countdown from 5. Ct is empty again while t is still full, so ct is the
    // one choice left.
    Seconds(6.5f);
    EXPECT_EQ(TeamOf(ann), (Team{"ct", 1}));
    EXPECT_NE(ann.MyPlayer(), nullptr);
}

TEST_F(TeamsFixture, TeamScoresShowTheirIncrease) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann}, kTeamDeathmatch);
    MapInfo& match = ann.Match();
    engine::World& w = ann.World();
    for (int i = 0; i < 2; ++i) {
        // One pair of texts per team: index 0 belongs to key "T1S", index 1 to "T2S".
        match.teamTxts.emplace_back(w.CreateGameObject("TeamTxt").AddComponent<engine::Text>());
        match.teamAddTxts.emplace_back(w.CreateGameObject("TeamAddTxt").AddComponent<engine::Text>());
    }
    struct Step {
        const char* key;
        int score;
        const char* shown;
        const char* added; // nullptr: no increase shown
    };
    // The steps build on each other, so their order matters. T1S goes from 0 to 5 (+5) and to 6
    // (+1); the jump of 14 to 20 and the fall to 0 show the new score but no increase. T2S counts
    // from its own 0.
    const Step steps[] = {{"T1S", 5, "5", "+5"}, {"T1S", 6, "6", "+1"}, {"T1S", 20, "20", nullptr},
                          {"T1S", 0, "0", nullptr}, {"T2S", 3, "3", "+3"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " " + std::to_string(s.score));
        // Hands the change over directly, so the texts can be read at once without stepping
        // frames.
        match.OnRoomPropertiesUpdate({{s.key, s.score}});
        const std::size_t i = std::string(s.key) == "T1S" ? 0 : 1;
        EXPECT_EQ(match.teamTxts[i]->text, s.shown);
        EXPECT_EQ(match.teamAddTxts[i]->gameObject().activeSelf(), s.added != nullptr);
        if (s.added) {
            EXPECT_EQ(match.teamAddTxts[i]->text, s.added);
        }
        // An update must not light up the other team's text. The step back to 0 has already hidden
        // the first team's increase when T2S comes.
        EXPECT_FALSE(match.teamAddTxts[1 - i]->gameObject().activeSelf());
    }
}

TEST_F(TeamsFixture, OutsideTeamModesThePlayerSpawnsAtOnceWithItsMarkerOff) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    HostAndJoin({&ann, &ben}, 0);
    Frames(3);
    for (GamePlayer* p : {&ann, &ben}) {
        EXPECT_EQ(Panel(*p), nullptr);
        ASSERT_NE(p->MyPlayer(), nullptr);
        // The component exists on every copy, own and remote, but stays disabled and without a
        // team.
        for (TeamMember* member : p->World().FindObjectsOfType<TeamMember>()) {
            EXPECT_FALSE(member->enabled());
            EXPECT_FALSE(member->HasTeam());
        }
    }
}

} // namespace
} // namespace zarn
