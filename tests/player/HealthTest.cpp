/*
 * Several simulated clients share one process here, each with its own world, and the tests check
 * that their copies of a player agree on damage, death, protection and regeneration. A typical
 * test adds clients, lets PlayTogether bring them into one room, arms a shooter so its shot is
 * handled on each client, then fires and compares the copies after a few frames. Lookups go
 * through whichever world is current, so helpers switch worlds before they search and leave that
 * world current afterwards. The owner's client decides a death, and the other clients learn of it
 * through messages and the removal of the object. The closing tests need no clients and call the
 * rules directly.
 */
#include "player/Health.h"

#include "combat/Shooter.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/PlayerPrefs.h"
#include "engine/Rigidbody.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "menus/ChatManager.h"
#include "player/DeadCamera.h"
#include "player/RagdollPlayer.h"
#include "player/Setup.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zarn {
namespace {

using engine::Vector3;
using services::realtime::NetworkView;
using services::realtime::RpcInfo;
using services::realtime::RpcTarget;
using services::realtime::Value;
using test::GamePlayer;

// Remote call that exists only for these tests: ArmShooter registers its handler and Shoot sends
// it, so both must use this one name.
constexpr const char* kShot = "TestShot";

// The numbers 0 and 7 matter beyond this list, because the falling test switches ben between the
// two modes by them.
std::vector<GameModePtr> Modes() {
    return {test::TestMode(0, "Free For All", 600), test::TestMode(7, "Parkour", 600)};
}

struct HealthFixture : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) { return GameClientsFixture::Add(name, Modes(), true); }

    // The first client hosts "arena" on Havana; the others join. Everyone is
    // past the spawn protection afterwards.
    void PlayTogether(std::initializer_list<GamePlayer*> clients) {
        HostAndJoin(clients);
        // The ASSERT macros leave only the function they stand in and need it to return void,
        // which is why the helpers that use them return nothing.
        for (GamePlayer* p : clients) ASSERT_TRUE(FramesUntil([&] { return Mine(*p) != nullptr; }));
        // Protection lasts 3.4 seconds on the owner's copy and 3.3 on the others, so 3.5 seconds
        // outlasts both. With a shorter wait the first shots of most tests would be refused.
        Seconds(3.5f);
        // Checks every pair of clients, including each with itself. Later code dereferences the
        // result of CopyOf without a test, so a copy that has not arrived yet would crash it.
        for (GamePlayer* p : clients)
            for (GamePlayer* q : clients) ASSERT_TRUE(FramesUntil([&] { return CopyOf(*q, ViewOf(*p)) != nullptr; }));
    }

    static engine::GameObject* Mine(GamePlayer& p) { return p.MyPlayer(); }
    // Gives -1 while the client has no player object. A respawned player gets a new view id, so
    // tests store the id before a kill if they want to ask about the dead object later.
    static int ViewOf(GamePlayer& p) {
        engine::GameObject* mine = Mine(p);
        return mine ? mine->GetComponent<NetworkView>()->ViewID() : -1;
    }
    // p's copy of the player object with this view id.
    static Health* CopyOf(GamePlayer& p, int viewId) {
        // Find takes no client, so the current world decides whose copy comes back. That world
        // stays current after the return, and some tests rely on this when they next call a method
        // that sends.
        p.World().MakeCurrent();
        NetworkView* view = NetworkView::Find(viewId);
        return view ? view->GetComponent<Health>() : nullptr;
    }
    static Shooter* ShooterOf(GamePlayer& p, int viewId) {
        p.World().MakeCurrent();
        NetworkView* view = NetworkView::Find(viewId);
        return view ? view->GetComponent<Shooter>() : nullptr;
    }
    static std::vector<ChatManager::Entry> Feed(GamePlayer& p) {
        p.World().MakeCurrent();
        std::vector<ChatManager::Entry> kills;
        // Keeps just the kill lines, so that other chat entries cannot disturb the counts the
        // tests expect.
        for (const auto& entry : ChatManager::Instance()->entries)
            if (entry.message.find(" killed ") != std::string::npos) kills.push_back(entry);
        return kills;
    }
    // p's record of the player with that view's owner.
    static services::realtime::Player* PlayerIn(GamePlayer& p, int viewId) {
        p.World().MakeCurrent();
        // Dividing the view id by 1000 gives the owner's actor number: view 2001 belongs to actor
        // 2. The record comes from the room and not from the object, so it can still be found
        // after the player object is destroyed.
        return p.Rooms().CurrentRoom()->GetPlayer(viewId / 1000);
    }
    // The display name of the view's owner, as the first client in its room knows it.
    std::string Name(int viewId) {
        for (auto& p : players)
            if (p->Rooms().CurrentRoom())
                if (services::realtime::Player* owner = PlayerIn(*p, viewId))
                    return Health::DisplayName(owner, viewId / 1000);
        // Reached when no client in a room has a record of the owner; the name is then built from
        // the actor number alone.
        return Health::DisplayName(nullptr, viewId / 1000);
    }
    // Tests compare whole messages with this, so it must match the feed character for character,
    // including that the text ends right after the victim's name.
    static std::string Line(const std::string& killer, const std::string& victim) {
        return "<color=#83DE72>" + killer + "</color> killed <color=#EE4E51>" + victim;
    }

    // Every copy of the shooter applies the shot to its copy of the target, as
    // the shot's remote call does.
    void ArmShooter(std::initializer_list<GamePlayer*> clients, GamePlayer& shooter) {
        // Read once, before the loop, and captured by value, because the handler runs in later
        // frames when the shooter may be gone. Handlers sit on the copies of this one view, so a
        // shooter with a new view has to be armed again.
        int shooterView = ViewOf(shooter);
        for (GamePlayer* p : clients) {
            p->World().MakeCurrent();
            NetworkView* view = NetworkView::Find(shooterView);
            ASSERT_NE(view, nullptr);
            GamePlayer* client = p;
            // Arguments are the target's view id, the damage and the hit tag, in the order Shoot
            // sends them. The sender of the call is passed on as the killer.
            view->RegisterRpc(kShot, [client, shooterView](const Value::Array& args, const RpcInfo& info) {
                Health* target = CopyOf(*client, args[0].AsInt());
                // A shot can arrive after this client has lost its copy of the target, and is then
                // dropped.
                if (!target) return;
                target->TakeHealth(true, args[1].AsInt(), args[2].AsString(), info.sender,
                                   ShooterOf(*client, shooterView), target->transform().position());
            });
        }
    }
    void Shoot(GamePlayer& shooter, GamePlayer& target, int damage, const std::string& tag = "Bodyshot") {
        shooter.World().MakeCurrent();
        ASSERT_TRUE(Mine(shooter)->GetComponent<NetworkView>()->RPC(kShot, RpcTarget::All, ViewOf(target), damage, tag));
        // Gives the call time to reach the clients, and a resulting death time to spread, before
        // the caller compares the copies.
        Frames(3);
    }
    // Buffered kill backups sent on `killer`'s view, as p receives them.
    static void CountEnsureKills(GamePlayer& p, int killerView, std::vector<int>& victims) {
        p.World().MakeCurrent();
        // The handler holds a reference to the caller's vector, which must therefore outlive every
        // frame that could still deliver a backup.
        NetworkView::Find(killerView)->RegisterRpc(
            Health::ENSURE_KILL_RPC,
            [&victims](const Value::Array& args, const RpcInfo&) { victims.push_back(args[0].AsInt()); });
    }
    std::vector<int> HitPoints(std::initializer_list<GamePlayer*> clients, int viewId) {
        std::vector<int> seen;
        for (GamePlayer* p : clients) {
            Health* copy = CopyOf(*p, viewId);
            // A missing copy shows as -1, which keeps it apart from a copy that is present with 0
            // health. The results follow the order of the clients passed in.
            seen.push_back(copy ? copy->currentHealth : -1);
        }
        return seen;
    }
};

TEST_F(HealthFixture, AHitCountsTheSameOnEveryCopyAndTheOwnersHudShowsIt) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    PlayTogether({&ann, &ben, &cat});
    int benView = ViewOf(ben);
    Health* own = CopyOf(ben, benView);
    auto& hud = own->world().CreateGameObject("HudText").AddComponent<engine::Text>();
    // Just the owner's copy gets a text, so the HUD checks below read what ben himself would see.
    own->healthTxt = hud;
    ArmShooter({&ann, &ben, &cat}, ann);

    Shoot(ann, ben, 30);
    EXPECT_EQ(HitPoints({&ann, &ben, &cat}, benView), (std::vector<int>{70, 70, 70}));
    EXPECT_EQ(hud.text, "<color=white>70</color>/100");
    Shoot(cat, ben, 5); // cat's view was never armed: nothing arrives
    ArmShooter({&ann, &ben, &cat}, cat);
    Shoot(cat, ben, 25);
    // 70 - 25 = 45. Had the unarmed shot of 5 counted anywhere, that copy would show 40.
    EXPECT_EQ(HitPoints({&ann, &ben, &cat}, benView), (std::vector<int>{45, 45, 45}));

    // A heal past the maximum stops there.
    ben.World().MakeCurrent();
    // Negative damage is a heal. The amount -9999 is still accepted, while the forged-call test
    // shows 10000 being refused. From 45 the result is capped at the maximum of 100.
    own->InitiateTakeHealth(-9999);
    Frames(3);
    EXPECT_EQ(HitPoints({&ann, &ben, &cat}, benView), (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(hud.text, "<color=white>100</color>/100");
}

TEST_F(HealthFixture, SpawnProtectionEndsStrictlyAtItsWindowOrWhenThePlayerFires) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    int benView = ViewOf(ben);
    // Every copy took its spawn time from the spawn data.
    double spawned = *CopyOf(ben, benView)->GetComponent<NetworkView>()->InstantiationData()[4].If<double>();
    EXPECT_EQ(CopyOf(ann, benView)->spawnTime, spawned);
    EXPECT_EQ(CopyOf(ben, benView)->spawnTime, spawned);

    struct Case {
        GamePlayer* client;
        double age;
        bool isProtected;
    };
    // The owner's window is 3.4 seconds and the others' 3.3. An age equal to the window is already
    // unprotected: 3.39 protects ben's own copy and 3.4 does not. The age -1e9 is a marker that
    // selects NEVER_PROTECTED.
    for (const Case& c : {Case{&ben, 3.39, true}, Case{&ben, 3.4, false}, Case{&ann, 3.29, true},
                          Case{&ann, 3.3, false}, Case{&ann, -1e9, false}}) {
        SCOPED_TRACE(c.client->World().name() + " " + std::to_string(c.age));
        Health* copy = CopyOf(*c.client, benView);
        // No frame runs between this line and the checks, so the copy still has the age set here
        // when it is hit.
        copy->spawnTime = c.age == -1e9 ? Health::NEVER_PROTECTED : c.client->Now() - c.age;
        copy->currentHealth = 50;
        EXPECT_EQ(copy->IsSpawnProtected(), c.isProtected);
        copy->TakeHealth(true, 10, "Bodyshot", nullptr, nullptr, {});
        // An unprotected copy goes from 50 to 40 here and to 45 after the heal of 5 below; a
        // protected one stays at 50 through both.
        EXPECT_EQ(copy->currentHealth, c.isProtected ? 50 : 40);
        copy->TakeHealth(true, -5, "", nullptr, nullptr, {});
        EXPECT_EQ(copy->currentHealth, c.isProtected ? 50 : 45) << "heals are refused too";
    }

    Health* copy = CopyOf(ann, benView);
    copy->spawnTime = ann.Now();
    ASSERT_TRUE(copy->IsSpawnProtected());
    copy->OnShoot();
    EXPECT_FALSE(copy->IsSpawnProtected());
}

TEST_F(HealthFixture, TeammatesCannotHurtEachOtherButOnesOwnBlastHurts) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    int annView = ViewOf(ann);
    int benView = ViewOf(ben);
    Health* victim = CopyOf(ann, benView);
    // All three components come from ann's client, so the team codes set below exist in her world
    // alone and the hits are judged there.
    Shooter* attacker = ShooterOf(ann, annView);
    Shooter* self = ShooterOf(ann, benView);

    struct Case {
        int attackerTeam, victimTeam;
        Shooter* by;
        int expected;
    };
    // Only the first case is refused: two different players on the same team. Two players without
    // a team share the same code and still hurt each other. With the victim's own shooter, or with
    // none, the damage lands although the codes are equal.
    for (const Case& c : {Case{1, 1, attacker, 100}, Case{1, 2, attacker, 90}, Case{TeamMember::kNoTeam, 1, attacker, 90},
                          Case{TeamMember::kNoTeam, TeamMember::kNoTeam, attacker, 90}, Case{2, 2, self, 90},
                          Case{2, 2, nullptr, 90}}) {
        SCOPED_TRACE(std::to_string(c.attackerTeam) + " on " + std::to_string(c.victimTeam));
        attacker->teamMember->thisTeamCode = c.attackerTeam;
        self->teamMember->thisTeamCode = c.victimTeam;
        victim->currentHealth = 100;
        victim->TakeHealth(true, 10, "Grenade", nullptr, c.by, {});
        EXPECT_EQ(victim->currentHealth, c.expected);
    }

    // Nothing lands while the match is not running for the victim.
    self->teamMember->thisTeamCode = TeamMember::kNoTeam;
    self->gameRunning = false;
    victim->currentHealth = 100;
    victim->TakeHealth(true, 10, "Bodyshot", nullptr, attacker, {});
    EXPECT_EQ(victim->currentHealth, 100);
}

TEST_F(HealthFixture, TheVictimDiesOnItsOwnClientOthersSeeItAndItRespawns) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    PlayTogether({&ann, &ben, &cat});
    int annView = ViewOf(ann);
    int benView = ViewOf(ben);
    Health* own = CopyOf(ben, benView);
    // The death camera needs this to stay behind and bring ben back. The kill feed test clears it
    // for the opposite reason.
    own->cam = Mine(ben)->GetComponent<zarn::Setup>()->myCamera;
    ArmShooter({&ann, &ben, &cat}, ann);
    std::vector<int> backups;
    // Listens on cat's client, a bystander, for what is sent on ann's view. A backup sent by more
    // than one client would make the list longer than one.
    CountEnsureKills(cat, annView, backups);
    // Writing the field sends nothing, so every copy has to be set by hand. The hit of 30 then
    // kills on all three.
    for (GamePlayer* p : {&ann, &ben, &cat}) CopyOf(*p, benView)->currentHealth = 20;

    Shoot(ann, ben, 30);
    EXPECT_EQ(Mine(ben), nullptr) << "the owner's copy died and left the room";
    for (GamePlayer* p : {&ann, &cat}) {
        SCOPED_TRACE(p->World().name());
        EXPECT_EQ(CopyOf(*p, benView), nullptr) << "the network destroy reached every client";
        ASSERT_EQ(Feed(*p).size(), 1u);
        EXPECT_EQ(Feed(*p)[0].message, Line(Name(annView), Name(benView)));
        EXPECT_FALSE(Feed(*p)[0].flipColors);
    }
    ASSERT_EQ(Feed(ben).size(), 1u);
    EXPECT_EQ(Feed(ben)[0].message, Line(Name(annView), Name(benView)));
    EXPECT_TRUE(Feed(ben)[0].flipColors) << "a victim without a team reads as team t";
    EXPECT_EQ(backups, (std::vector<int>{benView})) << "the killer's own client sends the one buffered backup";

    // The camera stays behind and brings ben back.
    ben.World().MakeCurrent();
    EXPECT_EQ(ben.World().FindObjectsOfType<DeadCamera>().size(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return Mine(ben) != nullptr; }, 400));
    Frames(1);
    EXPECT_NE(ViewOf(ben), benView);
    // Looks the copy up again, because own still points at the component of the dead object.
    EXPECT_EQ(CopyOf(ben, ViewOf(ben))->currentHealth, 100);
    EXPECT_TRUE(CopyOf(ben, ViewOf(ben))->IsSpawnProtected());
}

TEST_F(HealthFixture, ASecondHitOnADeadCopyRunsNothing) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    PlayTogether({&ann, &ben, &cat});
    int annView = ViewOf(ann);
    int benView = ViewOf(ben);
    int catView = ViewOf(cat);

    // On cat's client ben's copy dies, and a late bullet of cat's arrives
    // before the owner's destroy does.
    std::vector<int> fromCat;
    // The killer's own client sends the backup, so a kill wrongly credited to cat would show on
    // cat's view here. That is why cat fires the late bullet on its own client.
    CountEnsureKills(cat, catView, fromCat);
    Health* copy = CopyOf(cat, benView);
    copy->currentHealth = 20;
    copy->TakeHealth(true, 30, "Bodyshot", PlayerIn(cat, annView), ShooterOf(cat, annView), {});
    EXPECT_TRUE(copy->LastHitKilled());
    EXPECT_TRUE(copy->globalDied);
    copy->TakeHealth(true, 30, "Headshot", PlayerIn(cat, catView), ShooterOf(cat, catView), {});
    // LastHitKilled speaks of the latest hit alone: true after ann's, false again after the
    // refused one.
    EXPECT_FALSE(copy->LastHitKilled()) << "no second kill credit";
    copy->TakeHealth(true, -50, "", nullptr, nullptr, {});
    EXPECT_EQ(copy->currentHealth, 0) << "a dead copy is not healed back";
    // A wrongly sent backup needs these frames to arrive; without them the empty list would prove
    // nothing.
    Frames(3);
    EXPECT_EQ(Feed(cat).size(), 1u);
    EXPECT_TRUE(fromCat.empty()) << "cat's client would have sent a backup for a second kill";

    // On ben's own client the death runs once.
    Health* own = CopyOf(ben, benView);
    // A hit of exactly the remaining health kills: 10 - 10 = 0.
    own->currentHealth = 10;
    own->TakeHealth(true, 10, "Bodyshot", PlayerIn(ben, annView), ShooterOf(ben, annView), {});
    EXPECT_TRUE(own->localDied);
    // No frame has run since the kill, so own still points at an existing object. Both a further
    // hit and a direct LocalDie must be ignored, and the single feed line below must name ann, the
    // first killer, not cat.
    own->TakeHealth(true, 10, "Bodyshot", PlayerIn(ben, catView), ShooterOf(ben, catView), {});
    own->LocalDie(PlayerIn(ben, catView), ShooterOf(ben, catView), "Body", true);
    EXPECT_FALSE(own->LastHitKilled());
    Frames(3);
    ASSERT_EQ(Feed(ben).size(), 1u);
    EXPECT_EQ(Feed(ben)[0].message, Line(Name(annView), Name(benView)));
}

TEST_F(HealthFixture, ForgedRemoteCallsChangeNothing) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    int benView = ViewOf(ben);
    auto send = [&](GamePlayer& from, const char* method, Value::Array args) {
        from.World().MakeCurrent();
        ASSERT_TRUE(NetworkView::Find(benView)->SendRpc(method, RpcTarget::All, std::move(args)));
        Frames(3);
    };
    // Earlier steps may have logged refusals too, so the check below uses the difference from this
    // count.
    int before = ann.LogCount("ignored");

    // Only ben may damage, heal or resize his own player.
    send(ann, Health::TAKE_HEALTH_RPC, {Value(60)});
    send(ann, Health::MAX_HEALTH_RPC, {Value(5000)});
    // Ben's own calls with values nothing in the game sends.
    for (Value::Array args : std::vector<Value::Array>{{Value(INT_MIN)}, {Value(INT_MAX)}, {Value(10000)},
                                                         {Value(20.5f)}, {}, {Value(10), Value(10)}})
        send(ben, Health::TAKE_HEALTH_RPC, args);
    // The text "120" is refused although the number 120 is accepted as a maximum in the armour
    // test: the type counts as well as the value.
    for (Value::Array args : std::vector<Value::Array>{{Value(0)}, {Value(-100)}, {Value(10000)}, {Value("120")}})
        send(ben, Health::MAX_HEALTH_RPC, args);

    for (GamePlayer* p : {&ann, &ben}) {
        Health* copy = CopyOf(*p, benView);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->currentHealth, 100);
        EXPECT_EQ(copy->maxHealth, 100);
    }
    // Two calls from ann, six damage values and four maxima from ben make 12.
    EXPECT_EQ(ann.LogCount("ignored") - before, 12) << "each refusal is logged on every client";

    // Spawn data that would keep a player protected for a day, and a class the catalogue lacks.
    ann.World().MakeCurrent();
    // The spawn time lies 86400 seconds ahead, so the player's age would be negative and below any
    // window. ben's copy is the one examined, since it receives these values over the network.
    engine::GameObject* forged = ann.Rooms().Instantiate(
        NetworkManager::PLAYER_TEMPLATE, {0, 1, 0}, engine::Quaternion::identity(), 0,
        {Value(999), Value(0), Value(1), Value(-1), Value(ann.Now() + 86400)});
    ASSERT_NE(forged, nullptr);
    int forgedView = forged->GetComponent<NetworkView>()->ViewID();
    Frames(3);
    Health* seen = CopyOf(ben, forgedView);
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(seen->IsSpawnProtected());
    EXPECT_EQ(seen->maxHealth, 100);
    EXPECT_GE(ben.LogCount("out of range"), 1);
}

TEST_F(HealthFixture, HealthRegeneratesFromFourPointNineSecondsAfterTheLastHit) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    int benView = ViewOf(ben);
    ArmShooter({&ann, &ben}, ann);
    Shoot(ann, ben, 60); // at about t; Shoot steps 3 frames
    EXPECT_EQ(HitPoints({&ann, &ben}, benView), (std::vector<int>{40, 40}));

    // Regeneration adds 5 points at 4.9 seconds and then every 0.4 seconds. The waits end at about
    // 4.7, 4.95 and 5.35 seconds, which gives 40, 45 and 50.
    Seconds(4.7f);
    EXPECT_EQ(HitPoints({&ann, &ben}, benView), (std::vector<int>{40, 40}));
    Seconds(0.25f);
    EXPECT_EQ(HitPoints({&ann, &ben}, benView), (std::vector<int>{45, 45}));
    Seconds(0.4f);
    EXPECT_EQ(HitPoints({&ann, &ben}, benView), (std::vector<int>{50, 50}));
    // A new hit starts the wait again.
    Shoot(ann, ben, 10);
    Seconds(4.7f);
    // 50 - 10 = 40, and still 40 after 4.7 seconds. Had the hit not restarted the wait, a step of
    // 5 would have come every 0.4 seconds in between.
    EXPECT_EQ(HitPoints({&ann, &ben}, benView), (std::vector<int>{40, 40}));
    // From 40 to 100 takes twelve steps of 5, the last about 9.3 seconds after the hit. The total
    // wait of 14.5 seconds leaves room and also shows that health stops at the maximum.
    Seconds(5.0f + 12 * 0.4f);
    EXPECT_EQ(HitPoints({&ann, &ben}, benView), (std::vector<int>{100, 100}));
}

TEST_F(HealthFixture, TheMaximumFollowsArmourAndClassAndReachesLateJoiners) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    int benView = ViewOf(ben);
    for (GamePlayer* p : {&ann, &ben}) CopyOf(*p, benView)->currentHealth = 80;
    Health* own = CopyOf(ben, benView);
    // The call goes out from the current world, which the CopyOf just above has set to ben's.
    own->OnMaxHpChanged(120); // armour: the maximum grows, the player regenerates to it
    Frames(3);
    for (GamePlayer* p : {&ann, &ben}) EXPECT_EQ(CopyOf(*p, benView)->maxHealth, 120);
    EXPECT_EQ(own->currentHealth, 80);
    // 80 to 120 is eight steps of 5. With the first at 4.9 seconds the last comes at 7.7, inside
    // the 8.1 seconds waited here.
    Seconds(4.5f + 9 * 0.4f);
    EXPECT_EQ(HitPoints({&ann, &ben}, benView), (std::vector<int>{120, 120}));

    ArmShooter({&ann, &ben}, ann);
    Shoot(ann, ben, 50);
    // Shoot left ann's world current, and the owner has to send the new maximum from his own.
    ben.World().MakeCurrent();
    own->OnMaxHpChanged(120); // the same armour again refills at once
    Frames(3);
    EXPECT_EQ(HitPoints({&ann, &ben}, benView), (std::vector<int>{120, 120}));
    // HitPoints visited ben last, so his world is still current for this call. Health must drop
    // from 120 to 90 along with the maximum.
    own->OnMaxHpChanged(90); // a class with less health refills to its maximum
    Frames(3);
    EXPECT_EQ(HitPoints({&ann, &ben}, benView), (std::vector<int>{90, 90}));

    GamePlayer& cat = Add("cat");
    bool canPlay = false;
    cat.Net().PlayCustomJoin("arena", canPlay);
    ASSERT_TRUE(InMatch(cat));
    // Waits until the copy is active and not merely present, so that the maximum is checked after
    // the copy has started and could have reset it.
    ASSERT_TRUE(FramesUntil([&] { return CopyOf(cat, benView) && CopyOf(cat, benView)->isActiveAndEnabled(); }));
    Frames(3);
    EXPECT_EQ(CopyOf(cat, benView)->maxHealth, 90) << "only the last buffered maximum, kept past the copy's start";
    EXPECT_EQ(CopyOf(cat, benView)->currentHealth, 90);
}

TEST_F(HealthFixture, FallingOutOfTheMapIsASelfKillExceptInParkour) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    int benView = ViewOf(ben);

    ben.Net().SetCurrentGameMode(7);
    Mine(ben)->transform().SetPosition({0, -250, 0});
    Frames(3);
    ASSERT_NE(Mine(ben), nullptr) << "parkour respawns by key";
    EXPECT_FALSE(CopyOf(ben, benView)->localDied);

    ben.Net().SetCurrentGameMode(0);
    Mine(ben)->transform().SetPosition({0, -250, 0});
    Frames(3);
    EXPECT_EQ(Mine(ben), nullptr);
    ASSERT_EQ(Feed(ben).size(), 1u);
    // The same name stands on both sides because ben counts as his own killer. This line is
    // written on his client; ann's feed below words the same death differently.
    EXPECT_EQ(Feed(ben)[0].message, Line(Name(benView), Name(benView)));
    EXPECT_EQ(CopyOf(ann, benView), nullptr);
    ASSERT_EQ(Feed(ann).size(), 1u);
    EXPECT_EQ(Feed(ann)[0].message, Line("The Void", Name(benView))) << "ann's client only saw the object go";
}

TEST_F(HealthFixture, KillFeedIconsNameTheWeaponOrTheThrowable) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    int annView = ViewOf(ann);
    // Fetched once before the loop; it stays valid because ben is the one who dies in each round,
    // never ann.
    Shooter* killer = ShooterOf(ben, annView);
    for (auto [tag, icon] : std::vector<std::pair<std::string, int>>{{"Molotov", 33}, {"Grenade", 34}}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(FramesUntil([&] { return Mine(ben) != nullptr; }, 400));
        Health* own = Mine(ben)->GetComponent<Health>();
        // A player who has just respawned is protected and would refuse the hit, so no kill would
        // reach the feed.
        own->spawnTime = Health::NEVER_PROTECTED;
        own->cam = nullptr; // no death camera: the test brings ben back
        own->TakeHealth(true, 200, tag, PlayerIn(ben, annView), killer, {});
        ASSERT_FALSE(ChatManager::Instance()->entries.empty());
        EXPECT_EQ(ChatManager::Instance()->entries.back().weaponIndex, icon);
        // Lets the dead object leave the room before the next player is spawned.
        Frames(2);
        ben.Net().Respawn();
    }
}

TEST_F(HealthFixture, TheSpawnProtectionCountsDownOnTheOwnersHudAndMarksThePlayerForOthers) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    ann.World().MakeCurrent();
    // PlayTogether has already waited out the first player's protection, so ann gets a second
    // player object whose spawn time is now.
    engine::GameObject* made = ann.Rooms().Instantiate(NetworkManager::PLAYER_TEMPLATE, {0, 1, 0},
                                                       engine::Quaternion::identity(), 0,
                                                       {Value(0), Value(0), Value(1), Value(-1), Value(ann.Now())});
    ASSERT_NE(made, nullptr);
    // Wired before the copy starts, as the template would.
    Health* own = made->GetComponent<Health>();
    engine::World& w = ann.World();
    engine::GameObject& vignette = w.CreateGameObject("SpawnProtected");
    engine::GameObject& holder = w.CreateGameObject("Holder");
    holder.AddComponent<engine::RectTransform>();
    holder.transform().SetParent(&vignette.transform(), false);
    engine::GameObject& picture = w.CreateGameObject("Picture");
    auto& image = picture.AddComponent<engine::Image>();
    picture.transform().SetParent(&vignette.transform(), false);
    // Starts hidden, so finding it active later proves that the component switched it on.
    vignette.SetActive(false);
    auto& label = w.CreateGameObject("Label").AddComponent<engine::Text>();
    own->spawnProtectedVignette = vignette;
    own->spawnProtectedTxt = label;
    int viewId = made->GetComponent<NetworkView>()->ViewID();
    Frames(3);
    Health* seen = CopyOf(ben, viewId);
    ASSERT_NE(seen, nullptr);
    engine::GameObject& marker = ben.World().CreateGameObject("Marker");
    seen->spawnProtectedGO = marker;

    Seconds(0.5f);
    EXPECT_TRUE(vignette.activeSelf());
    // Of the owner's 3.4 seconds a little over 0.5 have passed, leaving just under 2.9. The last
    // digits depend on the frames stepped, so the check stops at "2.".
    EXPECT_EQ(label.text.rfind("Spawn Protection 2.", 0), 0u) << label.text;
    EXPECT_GT(image.color.a, 0.0f);
    EXPECT_TRUE(marker.activeSelf());
    Seconds(3.0f);
    EXPECT_EQ(label.text, "");
    EXPECT_FALSE(marker.activeSelf());
    Seconds(1.0f);
    ann.World().MakeCurrent();
    // Searched by name, because the vignette reference would point at a destroyed object by now.
    EXPECT_EQ(ann.World().Find("SpawnProtected", true), nullptr) << "the overlay goes once protection ends";
}

TEST_F(HealthFixture, APlayerKilledOnAnotherClientFallsAsARagdollThere) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    PlayTogether({&ann, &ben, &cat});
    int benView = ViewOf(ben);
    ArmShooter({&ann, &ben, &cat}, ann);
    cat.World().MakeCurrent();
    // Changes the setting for cat's client alone, so one kill shows both outcomes: a ragdoll at
    // ann's and none at cat's.
    cat.World().prefs().SetInt("ragdolls", 0);
    // Each client's view of ben's body and of one of its limbs.
    struct Body {
        // These references test false once their object is destroyed, which is what the later
        // checks read; a plain pointer would dangle.
        GamePlayer* client;
        engine::Ref<engine::Transform> character;
        engine::Ref<engine::Rigidbody> limb;
        engine::Ref<engine::Collider> limbVolume;
    };
    std::vector<Body> bodies;
    // Collected before the kill, while the view can still be found. The order fixes the indices
    // used below: 0 is ann, 1 is ben and 2 is cat.
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        p->World().MakeCurrent();
        RagdollPlayer* ragdoll = NetworkView::Find(benView)->GetComponent<RagdollPlayer>();
        ASSERT_NE(ragdoll, nullptr);
        ASSERT_EQ(CopyOf(*p, benView)->myRagdoll.get(), ragdoll);
        ASSERT_FALSE(ragdoll->rbs_enableForRagdolls.empty());
        ASSERT_FALSE(ragdoll->colliders_enableForRagdolls.empty());
        EXPECT_TRUE(ragdoll->rbs_enableForRagdolls[0]->isKinematic) << "stiff while alive";
        EXPECT_FALSE(ragdoll->colliders_enableForRagdolls[0]->enabled());
        bodies.push_back({p, ragdoll->characterParent, ragdoll->rbs_enableForRagdolls[0],
                          ragdoll->colliders_enableForRagdolls[0]});
    }
    for (GamePlayer* p : {&ann, &ben, &cat}) CopyOf(*p, benView)->currentHealth = 20;

    Shoot(ann, ben, 30);
    ann.World().MakeCurrent();
    const Body& onAnn = bodies[0];
    ASSERT_TRUE(onAnn.character) << "the killer's client keeps the body";
    EXPECT_EQ(onAnn.character->parent(), nullptr) << "it outlives the player object";
    EXPECT_FALSE(onAnn.limb->isKinematic);
    EXPECT_EQ(onAnn.limb->interpolation, engine::RigidbodyInterpolation::Interpolate);
    EXPECT_TRUE(onAnn.limbVolume->enabled());
    EXPECT_FALSE(bodies[1].character) << "the victim's own client has no ragdoll: its object is gone";
    EXPECT_FALSE(bodies[2].character) << "with ragdolls off the body vanishes at once";
    Seconds(12.5f);
    ann.World().MakeCurrent();
    EXPECT_FALSE(onAnn.character) << "the ragdoll lingers 12 seconds";
}

TEST(HealthRules, ARagdollHitFromAPointThatIsNotANumberFallsWithoutAPush) {
    engine::World world;
    world.MakeCurrent();
    engine::GameObject& player = world.CreateGameObject("Player");
    auto& ragdoll = player.AddComponent<RagdollPlayer>();
    engine::GameObject& character = world.CreateGameObject("Character");
    character.transform().SetParent(&player.transform());
    auto& limb = character.AddComponent<engine::Rigidbody>();
    // Starts stiff, so a limb that is no longer kinematic afterwards shows that the change to a
    // ragdoll went through.
    limb.isKinematic = true;
    ragdoll.characterParent = character.transform();
    ragdoll.rbs_enableForRagdolls = {&limb};
    // Any sum or product with NaN is NaN again, so a push worked out from this point would spread
    // into the limb's velocity and then its position.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ragdoll.TurnIntoRagdoll({nan, 0, 0}, 1);
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60);
    EXPECT_FALSE(limb.isKinematic);
    EXPECT_LT(limb.velocity.y, 0) << "it falls";
    engine::Vector3 at = character.transform().position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
}

TEST(HealthRules, BombDamageFallsOffToNothingAtOneHundredTwentyUnits) {
    // The values fit a straight line from 145 down to 0 at 120 units, cut to whole numbers: at 60
    // units 72.5 becomes 72, at 119 about 1.2 becomes 1. At 500 the line would be negative, which
    // TakeHealth would treat as a heal, so the result must stay at 0.
    for (auto [distance, damage] : std::vector<std::pair<float, int>>{{0, 145}, {60, 72}, {119, 1}, {120, 0}, {500, 0}})
        EXPECT_EQ(Health::BombDamage(distance), damage) << distance;
}

TEST(HealthRules, ABlankNicknameReadsAsGuestAndTheActorNumber) {
    // Without a player record there is no nickname to read, and the number passed in forms the
    // name. The fixture's Name falls back on the same form.
    EXPECT_EQ(Health::DisplayName(nullptr, 7), "Guest_7");
}

} // namespace
} // namespace zarn
