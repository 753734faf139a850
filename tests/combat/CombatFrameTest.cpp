/*
 * Checks what a player's combat controller does frame by frame: the neck pitch others see, the tip
 * line, storing headshots, crouching, the defuse offer and the team switch. The tests put the
 * controller's fields or its static state into a wanted condition or send an input, let frames or
 * seconds run, and read the result on the same client or on another client's copy. Each client has
 * its own world, which is made current before static state is set or the time is read.
 */
#include "combat/Shooter.h"

#include "combat/WorldBomb.h"
#include "data/PlayerDataStore.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Quaternion.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/KeybindManager.h"
#include "rooms/MapInfo.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/PlatformDetector.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarn {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using services::realtime::NetworkView;
using services::realtime::RpcTarget;
using services::realtime::Value;
using test::GamePlayer;

// Real players from the game's own template; the frame steps of their combat controllers.
struct CombatFrameFixture : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) {
        return GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600)}, true);
    }
    void PlayTogether(std::initializer_list<GamePlayer*> clients) { GameClientsFixture::PlayTogether(clients, false); }
    static Shooter& Mine(GamePlayer& p) {
        p.World().MakeCurrent();
        return *p.MyPlayer()->GetComponent<Shooter>();
    }
    static Shooter& CopyOn(GamePlayer& on, GamePlayer& whose) { return *on.CopyOf<Shooter>(whose.MyViewId()); }
    // The general tip line as the player reads it; empty while hidden.
    static std::string GeneralTip(Shooter& s) {
        // The line is shown and hidden through the parent of the text. The text can keep its last
        // words while hidden, so the parent decides whether they count.
        const engine::Transform* line = s.generalTipTxt->transform().parent();
        return line->gameObject().activeSelf() ? s.generalTipTxt->text : "";
    }
    static bool SameRotation(Quaternion a, Quaternion b) {
        // A quaternion and its negative describe the same rotation, hence the absolute value of
        // the dot product. The limit of 0.9999 allows a difference of about 1.6 degrees.
        return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 0.9999f;
    }
};

TEST_F(CombatFrameFixture, OthersShowTheStreamedPitchAsANeckWithinItsLimits) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    const int annId = Mine(ann).GetComponent<NetworkView>()->ViewID();
    struct Row {
        int pitch;
        float neck;
    };
    // The ends of the pitch range give the neck's two limits. Between them the mapping is not one
    // straight line: that would put a pitch of 30 at about -166.5, while -137.244 is expected.
    for (const Row row : {Row{90, -125.3f}, Row{-90, -249}, Row{30, -137.244f}}) {
        SCOPED_TRACE(row.pitch);
        ann.World().MakeCurrent();
        NetworkView::Find(annId)->RPC(Shooter::kNeckStream, RpcTarget::Others, row.pitch);
        Seconds(1);
        Shooter& copy = CopyOn(ben, ann);
        EXPECT_TRUE(SameRotation(copy.overrideSpine3->localRotation(), Quaternion::Euler({0, 180, row.neck})));
    }
}

TEST_F(CombatFrameFixture, TheGeneralTipWarnsIdlePlayersHintsEmotesAndRefusedAims) {
    GamePlayer& ann = Add("ann");
    ann.World().MakeCurrent();
    PlatformDetector::flags().isMobile = PlatformDetector::flags().isPureMobile = false; // a computer
    PlayTogether({&ann});
    Shooter& s = Mine(ann);
    EXPECT_EQ(GeneralTip(s), Shooter::kMoveTip) << "nobody moved on this device yet";
    // Moves the spawn far into the past. The third row below has moved set to false and still
    // expects the emote tip, so the move tip must not outlast the time after a spawn.
    s.spawnTime = -1000;
    const std::string inspect = "[" + engine::KeyCodeName(KeybindManager::currentKeys()[7]) + "] Inspect";
    const std::string emote = "[" + engine::KeyCodeName(KeybindManager::currentKeys()[10]) + "] Emote";
    struct Row {
        bool moved, inspectTip, mobile;
        float idle, sinceAimRequest;
        std::string tip;
    };
    // Some rows leave several conditions true to show which one wins. At 51 seconds idle the away
    // tip beats the inspect hint; at 8 seconds a hint appears, inspect or emote depending on
    // isInspectTip; at 1 second an aim refused just now brings the no-aim tip. The last row
    // combines long idling and a refused aim on a phone and expects nothing.
    const std::vector<Row> rows{
        {true, true, false, 51, 10, Shooter::kAwayTip},
        {true, true, false, 8, 10, inspect},
        {false, false, false, 8, 10, emote},
        {true, false, false, 1, 0, Shooter::kNoAimTip},
        {true, false, false, 1, 10, ""},
        {true, true, true, 51, 0, ""}, // a phone shows none of these
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tip.empty() ? "hidden" : row.tip);
        ann.World().MakeCurrent();
        Shooter::everMoved() = row.moved;
        PlatformDetector::flags().isMobile = row.mobile;
        s.isInspectTip = row.inspectTip;
        const float now = engine::Time::Current().time;
        s.lastAnyKeyTime = now - row.idle;
        Shooter::lastRequestedAimWhenImpossible() = now - row.sinceAimRequest;
        Frames(1);
        EXPECT_EQ(GeneralTip(s), row.tip);
    }
}

TEST_F(CombatFrameFixture, HeadshotsAreStoredInPairsAtMostEveryTwoSeconds) {
    GamePlayer& ann = Add("ann");
    PlayTogether({&ann});
    Mine(ann);
    Shooter::totalHeadshotsSoFar() = 1;
    Frames(2);
    EXPECT_EQ(PlayerDataStore::GetInt("totalHeadshots", 0), 0) << "a single headshot waits";
    Shooter::totalHeadshotsSoFar() = 2;
    Frames(1);
    EXPECT_EQ(PlayerDataStore::GetInt("totalHeadshots", 0), 2);
    EXPECT_EQ(Shooter::totalHeadshotsSoFar(), 0);
    // Three more headshots are enough to store, but the last write was a moment ago. After 1.5
    // seconds they still wait; 0.6 later the two seconds are over and all three go at once, 2 + 3
    // = 5.
    Shooter::totalHeadshotsSoFar() = 3;
    Seconds(1.5f);
    EXPECT_EQ(PlayerDataStore::GetInt("totalHeadshots", 0), 2);
    Seconds(0.6f);
    EXPECT_EQ(PlayerDataStore::GetInt("totalHeadshots", 0), 5);
}

TEST_F(CombatFrameFixture, ASingleHeadshotIsStoredWhenTheMatchEnds) {
    GamePlayer& ann = Add("ann");
    PlayTogether({&ann});
    Mine(ann);
    Shooter::totalHeadshotsSoFar() = 1;
    Frames(2);
    ASSERT_EQ(PlayerDataStore::GetInt("totalHeadshots", 0), 0);
    // The end of the match stores the lone headshot directly, with no frame in between, and resets
    // the counter so that it is not added a second time.
    ann.Match().OnGameEnded(0);
    EXPECT_EQ(PlayerDataStore::GetInt("totalHeadshots", 0), 1);
    EXPECT_EQ(Shooter::totalHeadshotsSoFar(), 0);
}

TEST_F(CombatFrameFixture, CrouchingEasesTheViewDownAndTiltsTheWeaponUnlessAiming) {
    GamePlayer& ann = Add("ann");
    PlayTogether({&ann});
    Shooter& s = Mine(ann);
    for (bool aiming : {false, true}) {
        SCOPED_TRACE(aiming ? "aiming" : "hip");
        ann.World().MakeCurrent();
        // Each row crouches and then stands up again, which returns the view to 0 and gives the
        // aiming row the same starting point as the hip row.
        s.SetCrouch(true, aiming, true);
        Seconds(0.5f);
        EXPECT_TRUE(s.isCrouching);
        EXPECT_NEAR(s.cameraHolder->localPosition().y, s.crouchPosition.y, 1e-3);
        const Quaternion tilt = aiming ? Quaternion::identity() : Quaternion::Euler(s.weaponCrouchRotation);
        EXPECT_TRUE(SameRotation(s.weaponHolder->localRotation(), tilt));
        s.SetCrouch(false, aiming, true);
        Seconds(0.5f);
        EXPECT_NEAR(s.cameraHolder->localPosition().y, 0, 1e-3);
    }
}

TEST_F(CombatFrameFixture, OnlyTheDefendingTeamIsOfferedTheDefuseOfTheBombItLooksAt) {
    GamePlayer& ann = Add("ann");
    PlayTogether({&ann});
    Shooter& s = Mine(ann);
    engine::World& world = ann.World();
    world.CreateGameObject("Rounds").AddComponent<SearchAndDestroyManager>();
    GameObject& bomb = world.CreateGameObject("PlantedBomb");
    bomb.SetTag("Bomb");
    bomb.AddComponent<engine::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    WorldBomb& planted = bomb.AddComponent<WorldBomb>();
    // The different tips share one line, so the player is marked as having moved and as active
    // just now; otherwise a move or idle tip could stand where the defuse offer is expected.
    Shooter::everMoved() = true;
    s.lastAnyKeyTime = engine::Time::Current().time;
    struct Row {
        int team;
        bool defused;
        bool offered;
    };
    for (const Row row : {Row{TeamMember::T_CODE, false, false}, Row{TeamMember::CT_CODE, false, true},
                          Row{TeamMember::CT_CODE, true, false}}) {
        SCOPED_TRACE(std::to_string(row.team) + (row.defused ? " defused" : ""));
        world.MakeCurrent();
        s.teamMember->thisTeamCode = row.team;
        planted.isDefused = row.defused;
        const engine::Transform& eye = s.cam->transform();
        bomb.transform().SetPosition(eye.position() + eye.forward() * 3);
        Frames(1);
        EXPECT_EQ(GeneralTip(s), row.offered ? "[E] Defuse Bomb" : "");
    }
}

TEST_F(CombatFrameFixture, OnlyAPlayerOfATeamTwoAheadMaySwitchWithM) {
    auto teams = std::make_shared<GameMode>(*test::TestMode(2, "Team Deathmatch", 600));
    teams->_teamSize = 4;
    std::vector<GamePlayer*> players;
    for (const char* name : {"ann", "ben", "cat", "dan", "eve"})
        players.push_back(&GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600), teams}, true));
    GamePlayer &ann = *players[0], &dan = *players[3], &eve = *players[4];
    HostAndJoin({players[0], players[1], players[2], players[3], players[4]}, 2);
    Frames(3);
    auto join = [this](GamePlayer& p, const char* team) {
        p.World().MakeCurrent();
        ASSERT_TRUE(p.Rooms().Teams().JoinTeam(*p.Rooms().Teams().TryGetTeamByName(team)));
        Frames(2);
        p.World().MakeCurrent();
        if (!p.MyPlayer()) p.Net().SpawnPlayer();
        ASSERT_TRUE(FramesUntil([&] { return p.MyPlayer() != nullptr; }));
    };
    for (int i = 0; i < 3; ++i) join(*players[static_cast<size_t>(i)], TeamMember::TEAM_T);
    join(dan, TeamMember::TEAM_CT);
    Frames(3);
    auto canSwitch = [](GamePlayer& p) {
        // The flag is recomputed here at once, so the result matches the teams of this moment. A
        // switch needs a lead of two: 3 against 1 allows it, 3 against 2 does not, and Dan in the
        // smaller team is refused.
        Shooter& s = Mine(p);
        s.UpdateCanSwitchTeam();
        return s.canSwitchTeam;
    };
    EXPECT_TRUE(canSwitch(ann)) << "3 against 1";
    EXPECT_FALSE(canSwitch(dan));

    join(eve, TeamMember::TEAM_CT);
    Frames(3);
    EXPECT_FALSE(canSwitch(ann)) << "3 against 2";
    ann.World().MakeCurrent();
    ann.World().input().TapKey(engine::KeyCode::M);
    Frames(3);
    EXPECT_NE(ann.MyPlayer(), nullptr) << "M does nothing";

    // With Eve gone it is 3 against 1 again. The test does not call UpdateCanSwitchTeam after
    // this, so the game's own frames have to refresh the flag, last seen as false, before M works.
    eve.World().MakeCurrent();
    eve.Rooms().Teams().LeaveCurrentTeam();
    Frames(3);
    ann.World().MakeCurrent();
    ann.World().input().TapKey(engine::KeyCode::M);
    Frames(3);
    EXPECT_EQ(ann.MyPlayer(), nullptr) << "the player object is gone";
    ann.World().MakeCurrent();
    EXPECT_FALSE(ann.Rooms().Teams().LocalTeam()) << "and its team left, to choose again";
}

} // namespace
} // namespace zarn
