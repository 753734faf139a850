/*
 * Checks how kills, assists, streaks and chicken hits are credited, and how damage numbers and the
 * damage marker are drawn. Several simulated clients run in one process, each with its own world,
 * and static state such as the leaderboard, the stored counters and the loadout is read for
 * whichever world was last made current. A match test therefore joins its clients, makes one world
 * current, sends a shot or calls the shooter directly, steps frames so the calls arrive, and makes
 * a world current again before reading results. The drawing tests at the end need one client and
 * no room.
 */
#include "combat/Shooter.h"

#include "app/AuthoredContent.h"

#include "catalogue/GameMode.h"
#include "catalogue/WeaponCarrier.h"
#include "combat/DamageCircle.h"
#include "combat/WorldHitmark.h"
#include "data/PlayerDataStore.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "menus/ChatManager.h"
#include "modes/LeaderboardManager.h"
#include "player/Health.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zarn {
namespace {

using engine::GameObject;
using engine::Vector3;
using services::realtime::NetworkView;
using services::realtime::RpcTarget;
using services::realtime::Value;
using test::GamePlayer;

constexpr int kAk47 = 4;
constexpr int kKnife = 2;
constexpr int kAwp = 30;

// A bare player: a body, both weapon holders and its health.
void BuildKillPlayer(GameObject& root) {
    // The template is built once for each player copy in a world, so the carrier is created on the
    // first build and reused afterwards. The catalogue has to be in place before a weapon index
    // can be resolved.
    if (!WeaponCarrier::instance()) {
        auto& carrier = root.world().CreateGameObject("WeaponCarrier").AddComponent<WeaponCarrier>();
        carrier.data = AuthoredContent::Catalogue(root.world());
        WeaponCarrier::Statics().instance = carrier;
    }
    root.SetTag("Player");
    auto holder = [&root](const std::string& name) -> engine::Transform& {
        auto& object = root.world().CreateGameObject(name);
        object.transform().SetParent(&root.transform(), false);
        return object.transform();
    };
    auto& team = root.AddComponent<TeamMember>();
    auto& shooter = root.AddComponent<Shooter>();
    shooter.localWeaponParent = holder("LocalWeapon");
    shooter.globalWeaponParent = holder("GlobalWeapon");
    shooter.teamMember = team;
    auto& popup = root.world().CreateGameObject("OnKilledUI");
    popup.transform().SetParent(&root.transform(), false);
    shooter.onKilledUI = popup.AddComponent<OnKilledUI>();
    shooter.onKilledUI->scoreTxt = popup.AddComponent<engine::Text>();
    shooter.onKilledUI->specialMessageTxt = root.world().CreateGameObject("SpecialMessage").AddComponent<engine::Text>();
    // The popup starts hidden, so finding it active later proves that some feedback was given.
    popup.SetActive(false);
    root.AddComponent<Health>().shooter = shooter;
}

// Reads the popup's own active flag, and gives false for a shooter that has no popup wired.
bool PopupShown(Shooter& s) { return s.onKilledUI && s.onKilledUI->gameObject().activeSelf(); }

// The mode is a plain field handed over when a client is added, so a test that wants another mode
// must replace it before its first Add call.
struct KillCreditFixture : test::GameClientsFixture {
    GameModePtr mode = test::TestMode(0, "Free For All", 600);

    GamePlayer& Add(const std::string& name) {
        GamePlayer& p = GameClientsFixture::Add(name, {mode}, true);
        // The template registry and the loadout belong to the current world. Without this switch
        // they would be written to the client that was current before, and this one would spawn
        // without the bare player or its weapons.
        p.World().MakeCurrent();
        engine::TemplateRegistry::Current().Register(NetworkManager::PLAYER_TEMPLATE, BuildKillPlayer);
        // Slot 0 is the one in hand at the start, which makes an unprepared kill count as an AK47
        // kill. A slot holding -1 is empty.
        Shooter::selectedWeaponIndexes() = {kAk47, 1, kKnife, -1, -1};
        return p;
    }
    // A room listed in the lobby unless `hidden`.
    void Host(GamePlayer& p, bool hidden = false) { HostAndJoin({&p}, mode->id, hidden); }
    void Join(GamePlayer& p) {
        JoinArena(p);
        Frames(5);
    }
    static Shooter& Mine(GamePlayer& p) {
        GameObject* mine = p.MyPlayer();
        EXPECT_NE(mine, nullptr);
        return *mine->GetComponent<Shooter>();
    }
    // The view id is the same number on each client, so an id taken from the owner's object finds
    // that player's copy elsewhere.
    static int ViewOf(Shooter& s) { return s.GetComponent<NetworkView>()->ViewID(); }
    // Gives null once the copy is gone from that client; the tests use this as the sign of a
    // death.
    static Health* HealthOn(GamePlayer& on, int viewId) { return on.CopyOf<Health>(viewId); }
    static float Now() { return engine::Time::Current().time; }
    // The local player's name in chat lines: the nickname, or the guest form.
    static std::string MyName() {
        services::realtime::Player* me = services::realtime::RealtimeClient::Current().LocalPlayer();
        return Health::DisplayName(me, me->ActorNumber());
    }

    // Ann hosts, Ben joins; both past their spawn protection.
    void TwoInMatch(GamePlayer*& ann, GamePlayer*& ben, bool hidden = false) {
        ann = &Add("ann");
        ben = &Add("ben");
        Host(*ann, hidden);
        Join(*ben);
        Seconds(4);
    }
};

// Two deadly shots are on their way before either has been applied. The first empties Ben's
// health, and the second must not earn another kill, another 100 points or another step in the
// streak.
TEST_F(KillCreditFixture, TheKillerIsCreditedOnceEvenWhenTwoDeadlyHitsArriveTogether) {
    GamePlayer *ann, *ben;
    TwoInMatch(ann, ben);
    Shooter& annShooter = Mine(*ann);
    const int benId = ViewOf(Mine(*ben));
    // Worn down first, so two shots an AK47 can deal are both deadly.
    for (GamePlayer* p : {ann, ben}) HealthOn(*p, benId)->currentHealth = 30;
    ann->World().MakeCurrent();
    // The shot call carries positions, a target, a damage and one more number, but no body part.
    // The part is read from the shooter, so it has to be set before sending.
    annShooter.lastHitTag = "Bodyshot";
    auto* annView = annShooter.GetComponent<NetworkView>();
    Value::Array at{Value(Vector3{0, 0, 0})};
    // No frame is stepped between the two sends. With 30 health left, the first 40 is already
    // deadly and the second finds nothing more to take.
    for (int i = 0; i < 2; ++i)
        annView->SendRpc("RPCShoot", RpcTarget::All, {Value(at), Value(at), Value(benId), Value(40), Value(0)});
    Frames(3);

    ann->World().MakeCurrent();
    EXPECT_EQ(LeaderboardManager::Local().kills, 1);
    EXPECT_EQ(LeaderboardManager::Local().score, 100);
    EXPECT_EQ(annShooter.currentKillRow, 1);
    EXPECT_TRUE(PopupShown(annShooter));
    EXPECT_EQ(annShooter.onKilledUI->scoreTxt->text, "+100");
    EXPECT_EQ(PlayerDataStore::GetInt("primaryKills", 0), 1) << "an AK47 kill in a listed room";
    // A single entry means the second hit was not recorded as a further victim. ASSERT stops the
    // test here, because the next line indexes the list.
    ASSERT_EQ(annShooter.IDsHitted.size(), 1u);
    EXPECT_EQ(annShooter.IDsHitted[0], benId);
    EXPECT_EQ(HealthOn(*ben, benId), nullptr) << "Ben died on his own client";
    // Leaderboard values are kept per client, so the victim's must be read with his world current.
    ben->World().MakeCurrent();
    EXPECT_EQ(LeaderboardManager::Local().kills, 0) << "the victim's client credits nothing";
}

// Three attempts at the same death call: from a client that does not own the view, from a remote
// copy of the killer, and from the killer's own object. The first two must leave everyone alive.
TEST_F(KillCreditFixture, TheBufferedDeathCallKillsTheVictimOnItsOwnClientAndOnlyFromTheKiller) {
    GamePlayer *ann, *ben;
    TwoInMatch(ann, ben);
    Shooter& annShooter = Mine(*ann);
    Shooter& benShooter = Mine(*ben);
    const int annId = ViewOf(annShooter), benId = ViewOf(benShooter);

    // Ben speaks on Ann's view: refused, Ann lives.
    ben->World().MakeCurrent();
    // With Ben's world current, this lookup finds Ben's copy of Ann's view. The call names Ann as
    // the victim, so had her client accepted it, her own health object would be gone.
    NetworkView::Find(annId)->RPC(Shooter::kEnsureKillRpc, RpcTarget::All, annId);
    Frames(3);
    EXPECT_NE(HealthOn(*ann, annId), nullptr);
    EXPECT_GE(ann->LogCount("who does not own the view"), 1);

    // Only the killer's own copy sends; Ben's copy of Ann does nothing.
    ben->World().MakeCurrent();
    // The method is run on Ben's copy of Ann with Ben as the victim. He survives, which shows that
    // the method checks whose copy it runs on before it sends.
    NetworkView::Find(annId)->GetComponent<Shooter>()->EnsureKill(benId);
    Frames(3);
    EXPECT_NE(HealthOn(*ben, benId), nullptr);

    ann->World().MakeCurrent();
    annShooter.EnsureKill(benId);
    // The call is repeated on purpose: a second notice for a victim who is already dying must do
    // no harm.
    annShooter.EnsureKill(benId);
    Frames(3);
    EXPECT_EQ(HealthOn(*ben, benId), nullptr) << "the victim's own client ran the death";
}

// One kill and its expected outcome. The chat flag follows the row: 3, 5, 12 and 25 send a line
// here, while 1, 2, 11 and 26 do not.
struct KillCase {
    const char* tag;
    int weapon;
    int row; // the kill row this kill makes
    int points;
    std::string label;
    bool chat;
};

// The expected points can be taken apart by comparing rows. An AK47 body shot gives 100 in row 1
// and 240 in row 11, so that row adds 140; a headshot in the same row gives 290, so the head adds
// 50. Row 26 is back at 100 with no label, so the streak bonus does not carry on past row 25.
TEST_F(KillCreditFixture, KillPointsAddHitPartWeaponAndStreakRow) {
    GamePlayer *ann, *ben;
    TwoInMatch(ann, ben);
    Shooter& annShooter = Mine(*ann);
    Health* benOnAnn = HealthOn(*ann, ViewOf(Mine(*ben)));
    ASSERT_NE(benOnAnn, nullptr);
    const std::vector<KillCase> cases{
        {"Bodyshot", kAk47, 1, 100, "", false},
        {"Headshot", kKnife, 3, 360, "HEADSHOT, KNIFE, TRIPLE KILL", true},
        {"Headshot", kAwp, 1, 200, "HEADSHOT, NO-SCOPE", false},
        {"Bodyshot", kAk47, 11, 240, "<color=red>UNDECIMA</color> KILL", false},
        {"Headshot", kAk47, 11, 290, "HEADSHOT, <color=red>UNDECIMA</color> KILL", false},
        {"Legshot", kAk47, 2, 100, "LEGSHOT, DOUBLE KILL", false},
        {"Rocket", kAk47, 5, 190, "ROCKET, <color=red>PENTA</color> KILL", true},
        {"Barrel", kAk47, 25, 680, "BARREL, <color=red>VIGESIMA-QUINQUE</color> KILL", true},
        {"Bodyshot", kAk47, 26, 100, "", false},
        {"Bodyshot", kKnife, 12, 400, "KNIFE, <color=red>DUODECIMA</color> KILL", true},
    };
    ann->World().MakeCurrent();
    for (const KillCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " row " + std::to_string(c.row));
        annShooter.GiveWeapon(0, c.weapon, -1);
        annShooter.SetWeapon(0, true);
        // The kill itself moves the streak up by one, so the case starts one row lower: 10 becomes
        // 11. The fresh time on the next line keeps the kill inside the streak window; otherwise
        // the row would fall back to 1.
        annShooter.currentKillRow = c.row - 1;
        annShooter.lastKilledTime = Now();
        const size_t sentBefore = ChatManager::Instance()->sent.size();
        // The kill feedback is called directly and Ben's health is left alone, so the same living
        // victim serves for the whole table.
        annShooter.OnKilled(50, benOnAnn, c.tag);
        EXPECT_EQ(annShooter.currentKillRow, c.row);
        EXPECT_EQ(annShooter.onKilledUI->scoreTxt->text, "+" + std::to_string(c.points));
        EXPECT_EQ(annShooter.onKilledUI->specialMessageTxt->text, c.label);
        // Sent lines pile up across the cases, so the difference is compared. ASSERT also keeps
        // the test from reading the last line of a list that did not grow.
        ASSERT_EQ(ChatManager::Instance()->sent.size(), sentBefore + (c.chat ? 1 : 0));
        if (c.chat) {
            EXPECT_EQ(ChatManager::Instance()->sent.back(),
                      "<color=white>" + MyName() + "</color><color=#bfbfbf> is on a <color=#d6b300>" +
                          std::string(Shooter::KillRowOf(c.row).label) + "</color> Kill Streak</color>");
        }
    }
    // The highest row is kept although the last case ended in row 12. The two knife cases make up
    // the knife count.
    EXPECT_EQ(PlayerDataStore::GetInt("maxKillStreak", 0), 26);
    EXPECT_EQ(PlayerDataStore::GetInt("knifeKills", 0), 2);

    // The streak window is ten seconds.
    annShooter.currentKillRow = 1;
    annShooter.lastKilledTime = Now() - 9.9f;
    annShooter.OnKilled(50, benOnAnn, "Bodyshot");
    EXPECT_EQ(annShooter.currentKillRow, 2);
    // Exactly ten seconds is already too late. At 9.9 the row went from 1 to 2; here it would
    // become 3 if the limit were included, but it restarts at 1.
    annShooter.lastKilledTime = Now() - 10;
    annShooter.OnKilled(50, benOnAnn, "Bodyshot");
    EXPECT_EQ(annShooter.currentKillRow, 1);
}

// The hidden room is the one difference from a listed match. Points still reach the popup and the
// leaderboard, while the stored kill counters stay untouched.
TEST_F(KillCreditFixture, APrivateMatchScoresPointsButStoresNoStatistics) {
    GamePlayer *ann, *ben;
    TwoInMatch(ann, ben, true);
    Shooter& annShooter = Mine(*ann);
    Health* benOnAnn = HealthOn(*ann, ViewOf(Mine(*ben)));
    ASSERT_NE(benOnAnn, nullptr);
    ann->World().MakeCurrent();
    annShooter.GiveWeapon(0, kKnife, -1);
    annShooter.SetWeapon(0, true);
    annShooter.OnKilled(50, benOnAnn, "Headshot");
    EXPECT_EQ(annShooter.onKilledUI->scoreTxt->text, "+300");
    EXPECT_EQ(LeaderboardManager::Local().score, 300);
    // The default of -5 comes back only if nothing was stored under the key. With a default of 0,
    // a counter wrongly written as 0 would go unnoticed.
    for (const char* key : {"totalKills", "maxKillStreak", "knifeKills", "primaryKills", "secondaryKills"})
        EXPECT_EQ(PlayerDataStore::GetInt(key, -5), -5) << key;

    // A rare chicken is announced as a private kill and counts only as a chicken.
    annShooter.OnKilledChick(100000);
    EXPECT_EQ(PlayerDataStore::GetInt("chickenKills", 0), 1);
    EXPECT_EQ(PlayerDataStore::GetInt("toviksKilled", 0), 0);
    EXPECT_EQ(ChatManager::Instance()->sent.back(),
              "<color=white>" + MyName() + "</color><color=green> Has Eliminated tovik.</color> (Private Match)");
}

// The victim is the shooter herself. The kill feedback must return without touching streak, popup,
// score or counters, both when called directly and when reached through a real hit.
TEST_F(KillCreditFixture, DyingToOnesOwnBlastCountsForNothing) {
    GamePlayer *ann, *ben;
    TwoInMatch(ann, ben);
    Shooter& annShooter = Mine(*ann);
    ann->World().MakeCurrent();
    Health& own = *annShooter.GetComponent<Health>();
    // A row of 2 with a fresh time means a wrongly counted kill would show up as 3, and a wrongly
    // reset streak as 0 or 1.
    annShooter.currentKillRow = 2;
    annShooter.lastKilledTime = Now();
    for (const char* tag : {"Rocket", "Barrel"}) {
        SCOPED_TRACE(tag);
        annShooter.OnKilled(500, &own, tag);
        EXPECT_EQ(annShooter.currentKillRow, 2) << "the streak stays";
        EXPECT_FALSE(PopupShown(annShooter));
        EXPECT_EQ(LeaderboardManager::Local().score, 0);
        EXPECT_EQ(LeaderboardManager::Local().kills, 0);
    }
    // The real blast: the hit takes Ann's own copy to 0 and she gets the feedback.
    NetworkView* mine = annShooter.GetComponent<NetworkView>();
    own.TakeHealth(false, 500, "Rocket", mine->Owner(), &annShooter, annShooter.transform().position());
    // The hit must really have been deadly. Otherwise the checks below would pass simply because
    // there was no kill to credit.
    ASSERT_TRUE(own.LastHitKilled());
    annShooter.OnHitted(500, &own, "Rocket");
    EXPECT_EQ(annShooter.currentKillRow, 2);
    EXPECT_FALSE(PopupShown(annShooter));
    EXPECT_EQ(PlayerDataStore::GetInt("maxKillStreak", 0), 0);
    EXPECT_EQ(PlayerDataStore::GetInt("primaryKills", 0), 0);
    EXPECT_EQ(PlayerDataStore::GetInt("secondaryKills", 0), 0);
}

// Sends one body shot to everyone in the shooter's room. The shooter's world must be current, and
// frames must be stepped afterwards before the hit shows anywhere.
static void ShootAt(Shooter& shooter, int targetId, int damage) {
    Value::Array at{Value(Vector3{0, 0, 0})};
    shooter.lastHitTag = "Bodyshot";
    shooter.GetComponent<NetworkView>()->SendRpc(
        "RPCShoot", RpcTarget::All, {Value(at), Value(at), Value(targetId), Value(damage), Value(0)});
}

// The order matters: Cat's hit has to land and be noted on her client before Ann's deadly one,
// because the assist is earned from that earlier note.
TEST_F(KillCreditFixture, AnEarlierHitOnTheVictimEarnsOneAssist) {
    GamePlayer *ann, *ben;
    TwoInMatch(ann, ben);
    GamePlayer& cat = Add("cat");
    Join(cat);
    Seconds(4);
    Shooter& annShooter = Mine(*ann);
    Shooter& catShooter = Mine(cat);
    const int benId = ViewOf(Mine(*ben));
    cat.World().MakeCurrent();
    ShootAt(catShooter, benId, 30);
    Frames(3);
    // Each client holds its own copy of Ben's health, so the three are lowered together. If one
    // were missed, the 40 that follows could be deadly on some clients and not on others.
    for (GamePlayer* p : {ann, ben, &cat}) HealthOn(*p, benId)->currentHealth = 30;
    ann->World().MakeCurrent();
    ShootAt(annShooter, benId, 40); // the most an AK47 deals is 44
    Frames(5);

    cat.World().MakeCurrent();
    EXPECT_TRUE(PopupShown(catShooter));
    EXPECT_EQ(catShooter.onKilledUI->scoreTxt->text, "+" + std::to_string(Shooter::grantXpOnAssist));
    EXPECT_EQ(catShooter.onKilledUI->specialMessageTxt->text, "ASSIST");
    EXPECT_EQ(LeaderboardManager::Local().score, 25);
    EXPECT_EQ(LeaderboardManager::Local().kills, 0);
    EXPECT_EQ(PlayerDataStore::GetInt("assists", 0), 1);
    EXPECT_TRUE(catShooter.IDsHitted.empty());
    // Repeats the elimination notice by hand. Cat's note of having hit Ben was used up by the
    // first one, so the counter stays at 1.
    catShooter.OnOtherPlayerEliminated(&annShooter, benId);
    EXPECT_EQ(PlayerDataStore::GetInt("assists", 0), 1) << "counted once";

    ann->World().MakeCurrent();
    EXPECT_EQ(annShooter.onKilledUI->specialMessageTxt->text, "") << "the killer gets the kill, not an assist";
    EXPECT_EQ(PlayerDataStore::GetInt("assists", 0), 0);
}

// The first blast deals 30, and a second one in the same frame is dropped by the sender with a log
// line. Health therefore ends at the maximum less 30, not less 60.
TEST_F(KillCreditFixture, ASecondRocketWithinASecondDealsNoDamageAndOnlyTheFirstVictimScores) {
    GamePlayer *ann, *ben;
    TwoInMatch(ann, ben);
    GamePlayer& cat = Add("cat");
    Join(cat);
    Seconds(4);
    Shooter& annShooter = Mine(*ann);
    const int benId = ViewOf(Mine(*ben)), catId = ViewOf(Mine(cat));
    ann->World().MakeCurrent();
    // The leading -1 stands for no player. It must be skipped without using up the feedback, which
    // goes to Ben as the first real victim and not to Cat.
    annShooter.ExplosiveDamage(30, true, {-1, benId, catId});
    annShooter.ExplosiveDamage(30, true, {benId, catId});
    EXPECT_EQ(ann->LogCount("RPCExplosiveDamage() (sending) was called too soon!"), 1);
    Frames(3);
    Health* benOnAnn = HealthOn(*ann, benId);
    ASSERT_NE(benOnAnn, nullptr);
    EXPECT_EQ(benOnAnn->currentHealth, benOnAnn->maxHealth - 30);
    ben->World().MakeCurrent();
    Health* benOwn = HealthOn(*ben, benId);
    EXPECT_EQ(benOwn->currentHealth, benOwn->maxHealth - 30) << "the same blast on the victim's client";
    ann->World().MakeCurrent();
    ASSERT_EQ(annShooter.IDsHitted.size(), 1u) << "feedback for the first victim only";
    EXPECT_EQ(annShooter.IDsHitted[0], benId);

    // A deadly rocket a second later kills both; the kill is scored once, as a rocket kill.
    Seconds(1.1f);
    ann->World().MakeCurrent();
    annShooter.ExplosiveDamage(500, true, {benId, catId});
    Frames(3);
    ann->World().MakeCurrent();
    EXPECT_EQ(LeaderboardManager::Local().kills, 1);
    // A rocket adds 10 to the 100 of a plain kill. Cat's death in the same blast brings neither
    // points nor a second row; a second kill would have changed the label as well.
    EXPECT_EQ(annShooter.onKilledUI->scoreTxt->text, "+110");
    EXPECT_EQ(annShooter.onKilledUI->specialMessageTxt->text, "ROCKET");
    EXPECT_EQ(HealthOn(cat, catId), nullptr) << "the second victim still died";
}

TEST_F(KillCreditFixture, GunGameKillsClimbTheLadderAndTheLastOneEndsTheMatchForEveryone) {
    // The test mode is copied into an object of its own so that its weapon list can be changed. It
    // must be in place before the players are added, since they receive the mode then.
    auto gunGame = std::make_shared<GameMode>(*test::TestMode(3, "Gun Game", 600));
    gunGame->weaponList = {"AK47", "Knife"};
    mode = gunGame;
    GamePlayer *ann, *ben;
    TwoInMatch(ann, ben);
    Shooter& annShooter = Mine(*ann);
    const int benId = ViewOf(Mine(*ben));
    ann->World().MakeCurrent();
    ASSERT_TRUE(Shooter::isGunGame());
    Health* benOnAnn = HealthOn(*ann, benId);
    ASSERT_NE(benOnAnn, nullptr);

    // The ladder starts at the AK47, rung 0. This kill moves Ann to rung 1, the knife, which is
    // also the last one.
    annShooter.OnKilled(50, benOnAnn, "Bodyshot");
    EXPECT_EQ(Shooter::currentGunGameWeaponIndex(), 1);
    Frames(2);
    ann->World().MakeCurrent();
    const Value* rung = ann->Rooms().LocalPlayer()->CustomProperties().Find(std::string("currentWepIndex"));
    ASSERT_NE(rung, nullptr) << "the top bar reads every player's rung";
    EXPECT_EQ(rung->AsInt(), 1);
    // The new rung's weapon fills the first three slots, replacing what the loadout held there,
    // and the last two stay empty.
    EXPECT_EQ(Shooter::selectedWeaponIndexes(), (std::array<int, Shooter::kSlots>{kKnife, kKnife, kKnife, -1, -1}));
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 0);
    EXPECT_TRUE(PopupShown(annShooter));
    // The first kill's text would still be there after the second. Clearing it makes any new popup
    // visible to the check below.
    annShooter.onKilledUI->scoreTxt->text.clear();

    annShooter.OnKilled(50, benOnAnn, "Bodyshot");
    EXPECT_EQ(Shooter::currentGunGameWeaponIndex(), 1) << "the last rung is kept";
    EXPECT_EQ(annShooter.onKilledUI->scoreTxt->text, "") << "no popup for the winning kill";
    Frames(5);
    EXPECT_TRUE(ann->Match().matchEnded);
    EXPECT_TRUE(ben->Match().matchEnded);
}

struct ChickenCase {
    int score;
    const char* key;  // the rare chicken's counter, or none
    std::string line; // the chat line after the player's name, or none
};

// Each case is checked against running totals and against a snapshot of the rare counters, so a
// chicken that raises the wrong counter fails as surely as one that raises none.
TEST_F(KillCreditFixture, ChickensScoreByWorthAndRareOnesAreAnnouncedAndCounted) {
    GamePlayer& ann = Add("ann");
    Host(ann);
    Frames(5);
    Shooter& s = Mine(ann);
    const std::vector<ChickenCase> cases{
        {10, nullptr, ""},
        {20, nullptr, ""},
        {1000, "cluckettsKilled", "</color><color=#ed4dff> Has Eliminated Cluckett!</color>"},
        {10000, "bromsKilled", "</color><color=red> Has Eliminated the GRUESOME AND MALICIOUS BROM !!!</color>"},
        {100000, "toviksKilled", "</color><color=green> Has Eliminated tovik.</color>"},
    };
    int score = 0, kills = 0;
    ann.World().MakeCurrent();
    for (const ChickenCase& c : cases) {
        SCOPED_TRACE(c.score);
        std::map<std::string, int> rareBefore;
        for (const char* key : {"cluckettsKilled", "bromsKilled", "toviksKilled"})
            rareBefore[key] = PlayerDataStore::GetInt(key, 0);
        // This is a copy of the list, not a reference, so lines sent by the call below do not
        // creep into the expected value.
        const auto sentBefore = ChatManager::Instance()->sent;
        s.OnKilledChick(c.score);
        EXPECT_EQ(LeaderboardManager::Local().score, score += c.score);
        EXPECT_EQ(PlayerDataStore::GetInt("chickenKills", 0), ++kills);
        // The key is tested for null first, because comparing a string with a null pointer is not
        // allowed. For ordinary chickens all three counters must stay as they were.
        for (const auto& [key, before] : rareBefore)
            EXPECT_EQ(PlayerDataStore::GetInt(key, 0), before + (c.key && key == c.key ? 1 : 0)) << key;
        auto expected = sentBefore;
        if (!c.line.empty()) expected.push_back("<color=white>" + MyName() + c.line);
        EXPECT_EQ(ChatManager::Instance()->sent, expected);
    }
    // The type is chosen by ranges, not exact scores: 499 is still ordinary, and 500, 2000 and
    // 20000 each belong to the next type up. So 1000 falls under type 1, 10000 under type 2 and
    // 100000 under type 3.
    EXPECT_EQ(Shooter::ChickenType(499), 0);
    EXPECT_EQ(Shooter::ChickenType(500), 1);
    EXPECT_EQ(Shooter::ChickenType(2000), 2);
    EXPECT_EQ(Shooter::ChickenType(20000), 3);
}

// The object tree is built by hand: a root, a holder that is scaled, and three glyph holders that
// are moved sideways, each with a text below it.
TEST_F(KillCreditFixture, AWorldDamageNumberShowsUpToThreeGlyphsCentredAndFliesOut) {
    GamePlayer& ann = Add("ann");
    engine::World& world = ann.World();
    world.MakeCurrent();
    auto rect = [](GameObject& o) -> engine::RectTransform& { return o.AddComponent<engine::RectTransform>(); };
    GameObject& root = world.CreateGameObject("WorldHitmark");
    rect(root);
    WorldHitmark& number = root.AddComponent<WorldHitmark>();
    GameObject& holder = world.CreateGameObject("Number");
    holder.transform().SetParent(&root.transform(), false);
    rect(holder);
    number.damageTxt = holder;
    for (size_t i = 0; i < 3; ++i) {
        GameObject& glyphHolder = world.CreateGameObject("Glyph" + std::to_string(i));
        glyphHolder.transform().SetParent(&holder.transform(), false);
        rect(glyphHolder);
        number.damageTxtParents[i] = glyphHolder;
        GameObject& glyph = world.CreateGameObject("Text");
        glyph.transform().SetParent(&glyphHolder.transform(), false);
        number.damageTxts[i] = glyph.AddComponent<engine::Text>();
    }
    GameObject& me = world.CreateGameObject("Me");
    GameObject& target = world.CreateGameObject("Target");
    target.transform().SetPosition({0, 0, 9}); // the distance at which the number keeps its size

    struct Row {
        std::string text;
        bool headshot, dead;
        std::string shown;        // the glyphs that show
        std::vector<float> xs;    // their holders' x
        float scale;
    };
    // One glyph sits in the middle, two at 0.19 to either side, three at 0.42 and the centre. A
    // deadly hit is drawn 2.2 times as large, and a fourth digit is cut off, so 1234 shows as 123.
    const std::vector<Row> rows{
        {"7", false, false, "7", {0}, 1},
        {"42", true, false, "42", {-0.19f, 0.19f}, 1},
        {"135", false, true, "135", {-0.42f, 0, 0.42f}, 2.2f},
        {"1234", false, false, "123", {-0.42f, 0, 0.42f}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        world.MakeCurrent();
        // The same object is used again for each row, so this also checks that the size, colour
        // and hidden glyphs of the previous number are reset.
        number.Init(nullptr, row.text, row.headshot, row.dead, target.transform(), me.transform());
        Seconds(0.1f);
        std::string shown;
        for (size_t i = 0; i < 3; ++i) {
            if (!number.damageTxtParents[i]->activeSelf()) continue;
            shown += number.damageTxts[i]->text;
            EXPECT_FLOAT_EQ(number.damageTxtParents[i]->GetComponent<engine::RectTransform>()->anchoredPosition.x,
                            row.xs[i]);
            const engine::Color c = number.damageTxts[i]->color;
            // Yellow and red both have a strong red channel, so the green one tells them apart.
            EXPECT_EQ(c.g > 0.5f, row.headshot) << "yellow for a headshot, red otherwise";
            EXPECT_FLOAT_EQ(c.a, 1);
        }
        EXPECT_EQ(shown, row.shown);
        EXPECT_NEAR(holder.transform().localScale().x, row.scale, 1e-4);
        // The allowed offset grows with the size: 0.6 at scale 1 and 1.32 for the deadly hit at
        // 2.2.
        EXPECT_NEAR((number.transform().position() - target.transform().position()).magnitude(), 0,
                    0.4f * row.scale * 1.5f) << "jittered around the target";
    }
    // Together with the 0.1 s in the loop the last number is now 1.8 s old and still solid. The
    // next 0.4 s bring it to 2.2 s, past the end of its display.
    Seconds(1.7f);
    EXPECT_FLOAT_EQ(number.damageTxts[0]->color.a, 1) << "shown for 1.9 s";
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(number.damageTxts[0]->color.a, 0);

    number.Init(nullptr, "5", false, false, target.transform(), me.transform());
    // Ends a number that has just started. It has faded out after 0.25 s, where it would otherwise
    // still be solid.
    number.FastTransitionEnd();
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(number.damageTxts[0]->color.a, 0) << "ended at once";
    EXPECT_FLOAT_EQ(WorldHitmark::GetScaleMultiplier(10, 5, 2), 4);
    // An original distance of 0 cannot be used for scaling, so the size is left at 1 and one line
    // is logged.
    EXPECT_FLOAT_EQ(WorldHitmark::GetScaleMultiplier(10, 0, 2), 1);
    EXPECT_EQ(ann.LogCount("Original distance must be greater than 0."), 1);
}

// Init takes the attacker's facing once, and later frames combine that stored angle with the
// player's present one.
TEST_F(KillCreditFixture, TheDamageMarkerKeepsPointingWhereTheAttackerStoodWhenHit) {
    GamePlayer& ann = Add("ann");
    engine::World& world = ann.World();
    world.MakeCurrent();
    GameObject& me = world.CreateGameObject("Me");
    GameObject& attacker = world.CreateGameObject("Attacker");
    DamageCircle& circle = world.CreateGameObject("DamageCircle").AddComponent<DamageCircle>();
    circle.me = me.transform();
    circle.by = attacker.transform();
    attacker.transform().SetRotation(engine::Quaternion::Euler({0, 90, 0}));
    circle.Init();
    attacker.transform().SetRotation(engine::Quaternion::Euler({0, 10, 0})); // the attacker turns away: no matter
    for (float yaw : {0.0f, 30.0f}) {
        SCOPED_TRACE(yaw);
        me.transform().SetRotation(engine::Quaternion::Euler({0, yaw, 0}));
        Frames(1);
        // The angle is the player's yaw plus 180 less the stored 90: 90 degrees at yaw 0 and 120
        // at yaw 30. Had the marker followed the attacker's turn to 10, it would stand at 170 for
        // yaw 0.
        const engine::Quaternion expected = engine::Quaternion::Euler({0, 0, yaw + 180 - 90});
        const engine::Quaternion got = circle.transform().localRotation();
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1 instead of the four parts one by one.
        EXPECT_NEAR(std::abs(got.x * expected.x + got.y * expected.y + got.z * expected.z + got.w * expected.w), 1,
                    1e-4);
    }
}

} // namespace
} // namespace zarn
