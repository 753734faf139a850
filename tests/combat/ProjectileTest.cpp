/*
 * Runs several game clients in one process and checks that grenades, rockets and gun shots have
 * the expected results, in most cases on each client's own copies. A typical case joins its
 * players, moves them to known spots, raises their health, throws or fires, lets time pass with
 * Seconds or Frames, and then reads Health copies client by client. A grenade is instantiated once
 * through the thrower's room and reaches the others over the network, while a rocket is made
 * separately in each world. The worlds share one notion of which is current, so MakeCurrent has to
 * come before code that creates objects or uses a static lookup.
 */
#include "catalogue/GameMode.h"
#include "combat/Bullet.h"
#include "combat/ExplosiveBarrel.h"
#include "combat/MuzzleFlash.h"
#include "combat/Rocket.h"
#include "combat/Shooter.h"
#include "combat/WorldGrenade.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Quaternion.h"
#include "engine/Rigidbody.h"
#include "engine/TemplateRegistry.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "menus/ChatManager.h"
#include "player/Health.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/PlayerTeams.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Value.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace zarn {
namespace {

using engine::Vector3;
using services::realtime::NetworkView;
using services::realtime::RpcTarget;
using services::realtime::Value;
using test::GamePlayer;

// Weapon indices for Throw. The cases pair each with its kind: 3 for the molotov, 0 for the frag,
// 1 for the flashbang.
constexpr int kMolotov = 33;
constexpr int kFrag = 34;
constexpr int kFlashbang = 35;
constexpr int kToughness = 1000; // health enough to survive every blast of a table

// Real players of the game's template in one free-for-all room, on the open
// middle of the map, each far enough from the others unless a case moves it.
struct Projectiles : test::GameClientsFixture {
    // The cases call PlayTogether after their joins and before they look up a player object or a
    // copy.
    GamePlayer& Join(const std::string& name) {
        return GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600)}, true);
    }
    // The first argument says in which client's world to look, the second whose player to look
    // for. The view id is read from the player's own client and finds the matching copy elsewhere.
    // The result can be null until that copy has arrived, so Toughen asserts on it and PositionOf
    // tests it.
    static Shooter* CopyOn(GamePlayer& on, GamePlayer& whose) { return on.CopyOf<Shooter>(whose.MyViewId()); }
    static Health* HealthOn(GamePlayer& on, GamePlayer& whose) { return on.CopyOf<Health>(whose.MyViewId()); }

    // Moves `whose` player on its own client, facing along `facing`, and lets every copy follow.
    void Place(GamePlayer& whose, Vector3 at, Vector3 facing = {0, 0, 1}) {
        whose.World().MakeCurrent();
        engine::GameObject* me = whose.MyPlayer();
        ASSERT_NE(me, nullptr);
        // The height in `at` is ignored: {-25, 0, -25} moves the player sideways and keeps the
        // height at which it already stood.
        at.y = me->transform().position().y;
        me->transform().SetPosition(at);
        me->transform().SetRotation(engine::Quaternion::LookRotation(facing));
        // Clears leftover motion, which would otherwise carry the player off the spot during the
        // wait below.
        if (auto* body = me->GetComponent<engine::Rigidbody>()) body->velocity = Vector3::zero();
        Seconds(0.5f);
    }
    // Every copy of `whose` health starts at kToughness.
    void Toughen(GamePlayer& whose, std::initializer_list<GamePlayer*> clients) {
        // Health is written straight into each listed copy and not sent over the network, so a
        // client left out of the list keeps its old value. The copies must already exist.
        for (GamePlayer* p : clients) {
            Health* health = HealthOn(*p, whose);
            ASSERT_NE(health, nullptr);
            health->maxHealth = health->currentHealth = kToughness;
        }
    }
    // A grenade `from` throws, held still at `at` on the thrower's client; its view id.
    int Throw(GamePlayer& from, int weaponIndex, int kind, Vector3 at, bool still = true) {
        from.World().MakeCurrent();
        // The array holds kind before weaponIndex, the reverse of this function's parameters: a
        // frag travels as direction, 0, 34 and a string. Swapping the two would ask for another
        // grenade.
        Value::Array data{Vector3{0, 0, 1}, kind, weaponIndex, std::string("")};
        engine::GameObject* thrown =
            from.Rooms().Instantiate("WorldGrenade", at, engine::Quaternion::identity(), 0, std::move(data));
        // View ids of thrown grenades are expected to be 0 or more, so -1 marks a failed throw and
        // cases assert on it.
        if (!thrown) return -1;
        // A kinematic body is not moved by gravity or collisions, which keeps the distance to a
        // victim exact until the fuse ends. It is set on this client's object alone; copies
        // elsewhere may move.
        if (still) thrown->GetComponent<engine::Rigidbody>()->isKinematic = true;
        return thrown->GetComponent<NetworkView>()->ViewID();
    }
    // A rocket flying from `from` along `dir` on `on`'s client, fired by `shooter` (null: one who left).
    Rocket& Fire(GamePlayer& on, Shooter* shooter, Vector3 from, Vector3 dir, int damage) {
        // Goes through the template registry and not through Rooms().Instantiate, so the rocket
        // exists in this one world. To model a rocket everyone sees, a case calls Fire once for
        // each client, with that client's own copy of the shooter.
        on.World().MakeCurrent();
        engine::GameObject* made = engine::TemplateRegistry::Current().Instantiate(
            Rocket::kTemplate, from, engine::Quaternion::LookRotation(dir));
        Rocket& rocket = *made->GetComponent<Rocket>();
        rocket.moveDir = dir.normalized();
        // Leaves room for the longest drop used here, which starts 30 m above a player's position.
        rocket.lifeDistance = 50;
        rocket.SetShooter(shooter, damage);
        return rocket;
    }
    // Gives the origin when `on` has no copy of the player, so a missing copy shows as a wrong
    // position and not as a null access.
    Vector3 PositionOf(GamePlayer& on, GamePlayer& whose) {
        Shooter* copy = CopyOn(on, whose);
        return copy ? copy->transform().position() : Vector3{};
    }
};

TEST_F(Projectiles, AFragHurtsByDistanceTheSameOnEveryClient) {
    GamePlayer& ann = Join("ann");
    GamePlayer& ben = Join("ben");
    PlayTogether({&ann, &ben});
    Place(ann, {-25, 0, -25});
    Place(ben, {0, 0, 0});
    // Between the two limits the damage is 160 * (14 - d) / 13. At 7.5 m that is 160 * 6.5 / 13 =
    // 80, and at 10.75 m it is 160 * 3.25 / 13 = 40.
    struct Row {
        float distance;
        int damage;
    };
    // Full damage up to 1 m, none at 14 m, linear between.
    const Row rows[]{{0.5f, 160}, {1, 160}, {7.5f, 80}, {10.75f, 40}, {14, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE("at " + std::to_string(row.distance) + " m");
        // Refilled for each row, or the damage of earlier rows would add up in the comparison.
        Toughen(ben, {&ann, &ben});
        // Read on ann's client, since that is where the grenade is held still; the row's distance
        // is exact there.
        const Vector3 benAt = PositionOf(ann, ben);
        ASSERT_GE(Throw(ann, kFrag, 0, benAt + Vector3{row.distance, 0, 0}), 0);
        // Past the frag's fuse: the next test expects the grenade to be present at 1.8 s and gone
        // at 2.3 s.
        Seconds(2.3f);
        for (GamePlayer* p : {&ann, &ben}) {
            SCOPED_TRACE(p->World().name());
            EXPECT_EQ(HealthOn(*p, ben)->currentHealth, kToughness - row.damage);
        }
    }
    EXPECT_EQ(HealthOn(ann, ann)->currentHealth, HealthOn(ann, ann)->maxHealth) << "the thrower stood far away";
}

TEST_F(Projectiles, TheThrowerInHisOwnBlastIsHurtAndTheGrenadeIsGoneAfterItsFuseOnEveryClient) {
    GamePlayer& ann = Join("ann");
    GamePlayer& ben = Join("ben");
    PlayTogether({&ann, &ben});
    Place(ann, {0, 0, 0});
    Place(ben, {-25, 0, -25});
    Toughen(ann, {&ann, &ben});
    // 7.5 m is halfway down the falloff, so ann should lose half of 160, which is 80.
    const int id = Throw(ann, kFrag, 0, PositionOf(ann, ann) + Vector3{0, 0, 7.5f});
    ASSERT_GE(id, 0);
    // The two waits bracket the fuse: still there after 1.8 s, gone after 1.8 + 0.5 = 2.3 s.
    Seconds(1.8f);
    for (GamePlayer* p : {&ann, &ben}) EXPECT_NE(p->CopyOf<WorldGrenade>(id), nullptr) << p->World().name();
    Seconds(0.5f);
    for (GamePlayer* p : {&ann, &ben}) {
        SCOPED_TRACE(p->World().name());
        EXPECT_EQ(p->CopyOf<WorldGrenade>(id), nullptr) << "removed after the fuse";
        EXPECT_EQ(HealthOn(*p, ann)->currentHealth, kToughness - 80);
    }
}

TEST_F(Projectiles, AFlashBlindsByDistanceAndFacingUnlessAWallIsInTheWay) {
    GamePlayer& ann = Join("ann");
    GamePlayer& ben = Join("ben");
    PlayTogether({&ann, &ben});
    Place(ann, {-25, 0, -25});
    Place(ben, {0, 0, 0}, {0, 0, 1});
    struct Row {
        const char* name;
        Vector3 offset; // from ben, who looks along +z, the way between the map's covers
        bool wall;
        float strength; // -1: no flash at all
    };
    // Facing away leaves 0.15 of the strength, so the same 22 m gives 0.75 in front and 0.75 *
    // 0.15 = 0.1125 behind.
    const Row rows[]{
        {"in front", {0, 0, 22}, false, 0.75f},
        {"behind", {0, 0, -22}, false, 0.75f * 0.15f},
        {"in front behind a wall", {0, 0, 22}, true, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ben.World().MakeCurrent();
        engine::GameObject* wall = nullptr;
        const Vector3 benAt = PositionOf(ben, ben);
        if (row.wall) {
            // Stands in ben's world alone, halfway along the 22 m, because the case reads the
            // flashes that ben's copy works out.
            wall = &ben.World().CreateGameObject("Wall");
            wall->transform().SetPosition(benAt + Vector3{0, 1, 11});
            wall->AddComponent<engine::BoxCollider>().size = {6, 6, 1};
        }
        const int id = Throw(ann, kFlashbang, 1, PositionOf(ann, ben) + row.offset);
        ASSERT_GE(id, 0);
        ASSERT_TRUE(FramesUntil([&] { return ben.CopyOf<WorldGrenade>(id) != nullptr; }));
        Frames(2);
        WorldGrenade& onBen = *ben.CopyOf<WorldGrenade>(id);
        // Ben's copy goes off where Ann's did, wherever it flew to meanwhile.
        ben.World().MakeCurrent();
        Shooter* benOwn = CopyOn(ben, ben);
        // Turned back to +z just before the blast, as the front and behind rows depend on his
        // exact facing at that moment.
        benOwn->transform().SetRotation(engine::Quaternion::LookRotation({0, 0, 1}));
        onBen.RpcExploadAt(benAt + row.offset, Vector3::zero());
        std::vector<float> onHim;
        // Only entries for ben's own player count, since the list may hold others. No frame runs
        // between the explosion and this loop, so the strengths are read before they can change
        // with time.
        for (const auto& flash : onBen.flashes)
            if (flash.who.get() == benOwn) onHim.push_back(flash.strength);
        // A blocked flash must leave no entry at all; an entry of strength 0 would fail here.
        if (row.strength < 0) {
            EXPECT_TRUE(onHim.empty());
        } else {
            ASSERT_EQ(onHim.size(), 1u);
            EXPECT_NEAR(onHim[0], row.strength, 1e-3f);
        }
        if (wall) ben.World().Destroy(*wall);
        Seconds(1.6f);
    }
}

TEST_F(Projectiles, ABlastListThatDoesNotMatchItsTargetsOrComesFromAnotherPlayerIsRefused) {
    GamePlayer& ann = Join("ann");
    GamePlayer& ben = Join("ben");
    PlayTogether({&ann, &ben});
    Place(ann, {-25, 0, -25});
    Toughen(ben, {&ann, &ben});
    const int id = Throw(ann, kFrag, 0, {30, 5, 30});
    ASSERT_TRUE(FramesUntil([&] { return ben.CopyOf<WorldGrenade>(id) != nullptr; }));
    const int benId = ben.MyViewId(), annId = ann.MyViewId();
    // The order of the rows matters, because they share one grenade. The last row sets ben's copy
    // off, after which the first row's refusal could no longer occur. Rows two to four also arrive
    // before any blast, so they expect the length, range and owner checks to come before the check
    // that the grenade went off. 161 is one more than a frag's full damage of 160.
    struct Case {
        GamePlayer* from;
        Value::Array args;
        const char* refusal;
        bool wentOffFarAway = false; // ben's copy went off 40 m from him first
    };
    const Value::Array fifty{Value(Value::IntArray{50}), Value(true), Value(Value::IntArray{benId})};
    const Case cases[]{
        {&ann, fifty, "WorldGrenade.RPCExplosiveDamage: before the grenade went off, call ignored"},
        {&ann, {Value(Value::IntArray{50}), Value(true), Value(Value::IntArray{annId, benId})},
         "WorldGrenade.RPCExplosiveDamage: damages and targets differ in length, call ignored"},
        {&ann, {Value(Value::IntArray{161}), Value(true), Value(Value::IntArray{benId})},
         "WorldGrenade.RPCExplosiveDamage: damage out of range, call ignored"},
        {&ben, fifty, "who does not own the grenade, call ignored"},
        {&ann, fifty, "out of the blast's reach, skipped", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        // The log keeps growing, so the count before the call is the base and exactly one new line
        // is expected. Some refusals are only part of the logged text.
        const int logged = ben.LogCount(c.refusal);
        if (c.wentOffFarAway) {
            ben.World().MakeCurrent();
            // 40 m is well beyond the frag's 14 m. Only ben's copy explodes here, so his client
            // judges the damage list that follows against a blast that could not have reached him.
            ben.CopyOf<WorldGrenade>(id)->RpcExploadAt(PositionOf(ben, ben) + Vector3{40, 0, 0}, Vector3::zero());
        }
        // The view is looked up in the current world, so this decides which player is the sender:
        // ben's row has to go out from ben's client to meet the owner check.
        c.from->World().MakeCurrent();
        ASSERT_TRUE(NetworkView::Find(id)->SendRpc("RPCExplosiveDamage", RpcTarget::All, c.args));
        Frames(3);
        EXPECT_EQ(ben.LogCount(c.refusal), logged + 1);
        EXPECT_EQ(HealthOn(ben, ben)->currentHealth, kToughness);
        // Covers the row that also lists ann as a target: a refused list must hurt none of its
        // targets.
        EXPECT_EQ(HealthOn(ben, ann)->currentHealth, HealthOn(ben, ann)->maxHealth);
    }
}

TEST_F(Projectiles, ARocketHurtsEveryoneInItsBlastOnceByItsShootersClient) {
    GamePlayer& ann = Join("ann");
    GamePlayer& ben = Join("ben");
    GamePlayer& cat = Join("cat");
    PlayTogether({&ann, &ben, &cat});
    Place(ann, {-25, 0, -25});
    Place(ben, {0, 0, 0});
    Place(cat, {0, 0, 5});
    for (GamePlayer* victim : {&ben, &cat}) Toughen(*victim, {&ann, &ben, &cat});
    // The rocket hits the floor 3 m short of ben: the blast, not the hit, does the damage.
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        // Seen from above, the impact is 3 m from ben and about 5.8 m from cat (3 m across, 5 m
        // along). Both are expected to lose the full 120, so within its reach this blast does not
        // weaken with distance as a frag's does.
        const Vector3 target = PositionOf(*p, ben) + Vector3{-3, 0, 0};
        Fire(*p, CopyOn(*p, ann), target + Vector3{0, 4, 0}, {0, -1, 0}, 120);
    }
    Seconds(1);
    // Three rockets land, one in each world, but only ann's client may deal damage: 1000 - 120 =
    // 880 everywhere. If each client dealt it, 640 would be left.
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        SCOPED_TRACE(p->World().name());
        EXPECT_EQ(HealthOn(*p, ben)->currentHealth, kToughness - 120);
        EXPECT_EQ(HealthOn(*p, cat)->currentHealth, kToughness - 120);
        EXPECT_EQ(HealthOn(*p, ann)->currentHealth, HealthOn(*p, ann)->maxHealth);
    }
}

// With the shooter dead or gone, the victim's own client deals the blast to its player in place of
// the shooter's. The three parts cover a shooter dead before the impact, one who dies between
// impacts, and one with no copy left.
TEST_F(Projectiles, ARocketWhoseShooterDiedHurtsEachVictimOnceAndSetsOffABarrelOnce) {
    GamePlayer& ann = Join("ann");
    GamePlayer& ben = Join("ben");
    GamePlayer& cat = Join("cat");
    PlayTogether({&ann, &ben, &cat});
    Place(ann, {-25, 0, -25});
    Place(ben, {0, 0, 0});
    Place(cat, {25, 0, 25});
    Toughen(ben, {&ann, &ben, &cat});
    std::vector<ExplosiveBarrel*> barrels;
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        p->World().MakeCurrent();
        // Placed 3 m from ben, which gives the DamageAt(3) expected below, and about 4.2 m from
        // the rocket's impact, within its blast. Each world makes its own barrel, under the same
        // name.
        engine::GameObject* barrel = engine::TemplateRegistry::Current().Instantiate(
            "ExplosiveBarrel", PositionOf(*p, ben) + Vector3{0, 0, 3}, engine::Quaternion::identity());
        barrel->SetName("Barrel7");
        barrels.push_back(barrel->GetComponent<ExplosiveBarrel>());
        // Ann died after firing: every copy of her knows.
        HealthOn(*p, ann)->globalDied = true;
    }
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        const Vector3 target = PositionOf(*p, ben) + Vector3{-3, 0, 0};
        Fire(*p, CopyOn(*p, ann), target + Vector3{0, 4, 0}, {0, -1, 0}, 30);
    }
    Seconds(1);
    for (size_t i = 0; i < barrels.size(); ++i) {
        GamePlayer* p = std::vector<GamePlayer*>{&ann, &ben, &cat}[i];
        SCOPED_TRACE(p->World().name());
        // The barrel 3 m from him goes off in the blast and hurts him too, once.
        EXPECT_EQ(HealthOn(*p, ben)->currentHealth, kToughness - 30 - ExplosiveBarrel::DamageAt(3))
            << "ben's own client dealt the rocket's blast, once";
        EXPECT_EQ(barrels[i]->lastExplosion, barrels[0]->lastExplosion) << "one explosion, the same on every client";
        // Needed beside the equality above, which would also hold if no barrel had gone off and
        // all the values were still 0.
        EXPECT_GT(barrels[i]->lastExplosion, 0) << "the barrel went off";
    }
    EXPECT_EQ(ben.LogCount("The original shooter doesn't exist, rocket hitted on your end."), 1);
    EXPECT_EQ(cat.LogCount("The original shooter doesn't exist"), 0) << "cat stood outside the blast";

    // One whose own client dealt the blast, who then died before the rocket landed
    // on the other clients: they deal nothing more.
    Toughen(ben, {&ann, &ben, &cat});
    Seconds(1); // the relay's throttle
    ann.World().MakeCurrent();
    HealthOn(ann, ann)->globalDied = false;
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        HealthOn(*p, ann)->globalDied = false;
        const Vector3 target = PositionOf(*p, ben) + Vector3{-3, 0, 0};
        // Ann's copy is near the floor; the others have far to fly.
        const float height = p == &ann ? 1.0f : 30.0f;
        Fire(*p, CopyOn(*p, ann), target + Vector3{0, height, 0}, {0, -1, 0}, 30);
    }
    // Long enough for ann's rocket to fall its 1 m and deal the damage, while the other two are
    // still on their 30 m way down. Only then do ben's and cat's clients learn of her death, so
    // their rockets land with a dead shooter. A second dealing would leave 940 and not 970.
    Frames(10);
    for (GamePlayer* p : {&ben, &cat}) HealthOn(*p, ann)->globalDied = true;
    Seconds(1);
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        SCOPED_TRACE(p->World().name());
        EXPECT_EQ(HealthOn(*p, ben)->currentHealth, kToughness - 30) << "dealt once, by ann's client";
    }

    // One that left the room before its rocket landed: ben's client still deals it.
    Toughen(ben, {&ann, &ben, &cat});
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        const Vector3 target = PositionOf(*p, ben) + Vector3{-3, 0, 0};
        Fire(*p, nullptr, target + Vector3{0, 4, 0}, {0, -1, 0}, 30);
    }
    Seconds(1);
    // Exactly 30 is lost, with no DamageAt(3) on top, so the barrel set off in the first part must
    // not hurt ben again.
    for (GamePlayer* p : {&ann, &ben, &cat}) EXPECT_EQ(HealthOn(*p, ben)->currentHealth, kToughness - 30);
}


TEST_F(Projectiles, TeammatesAreSparedByABlastAndTheThrowerIsNot) {
    // A copy of the test mode, because its team size is changed on the next line. The same object
    // is then handed to all three clients.
    auto teams = std::make_shared<GameMode>(*test::TestMode(2, "Team Deathmatch", 600));
    teams->_teamSize = 4;
    std::vector<GamePlayer*> players;
    for (const char* name : {"ann", "ben", "cat"})
        players.push_back(&GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600), teams}, true));
    GamePlayer &ann = *players[0], &ben = *players[1], &cat = *players[2];
    HostAndJoin({&ann, &ben, &cat}, 2);
    Frames(3);
    for (GamePlayer* p : players) {
        p->World().MakeCurrent();
        const char* team = p == &cat ? TeamMember::TEAM_CT : TeamMember::TEAM_T;
        ASSERT_TRUE(p->Rooms().Teams().JoinTeam(*p->Rooms().Teams().TryGetTeamByName(team)));
        Frames(2);
        // Running frames steps the other clients too, so this client's world is made current again
        // before its player is looked up or spawned.
        p->World().MakeCurrent();
        // Spawns only when joining the team has not already produced a player, which avoids a
        // second one.
        if (!p->MyPlayer()) p->Net().SpawnPlayer();
        ASSERT_TRUE(FramesUntil([&] { return p->MyPlayer() != nullptr; }));
    }
    Seconds(3.5f);
    // All nine pairs of client and player need a copy first, because the steps below read and
    // write each of them.
    for (GamePlayer* p : players)
        for (GamePlayer* q : players) ASSERT_TRUE(FramesUntil([&] { return CopyOn(*p, *q) != nullptr; }));
    // All three stand 4 m from the middle, where the grenade goes off, so distance cannot explain
    // a difference between them. At 4 m a frag does about 160 * 10 / 13 = 123; only the team
    // should spare ben.
    Place(ann, {0, 0, -4});
    Place(ben, {4, 0, 0});
    Place(cat, {-4, 0, 0});
    for (GamePlayer* victim : players) Toughen(*victim, {&ann, &ben, &cat});
    // Takes ann's height, so that the 4 m is measured level and not along a slope.
    ASSERT_GE(Throw(ann, kFrag, 0, {0, PositionOf(ann, ann).y, 0}), 0);
    Seconds(2.3f);
    for (GamePlayer* p : players) {
        SCOPED_TRACE(p->World().name());
        EXPECT_EQ(HealthOn(*p, ben)->currentHealth, kToughness) << "ben is on ann's team";
        EXPECT_LT(HealthOn(*p, cat)->currentHealth, kToughness);
        EXPECT_LT(HealthOn(*p, ann)->currentHealth, kToughness) << "her own grenade";
        EXPECT_EQ(HealthOn(*p, cat)->currentHealth, HealthOn(*p, ann)->currentHealth) << "both 4 m away";
    }

    // A rocket of ann's after she died: ben's client spares him, cat's hurts cat.
    for (GamePlayer* victim : players) Toughen(*victim, {&ann, &ben, &cat});
    // The rocket lands in the middle, again 4 m from each player. With ann marked dead on every
    // client, ben's and cat's clients each decide for their own player, and the team rule has to
    // hold there as well.
    for (GamePlayer* p : players) {
        HealthOn(*p, ann)->globalDied = true;
        Fire(*p, CopyOn(*p, ann), {0, 4, 0}, {0, -1, 0}, 30);
    }
    Seconds(1);
    for (GamePlayer* p : players) {
        SCOPED_TRACE(p->World().name());
        EXPECT_EQ(HealthOn(*p, ben)->currentHealth, kToughness);
        EXPECT_EQ(HealthOn(*p, cat)->currentHealth, kToughness - 30);
    }
}

TEST_F(Projectiles, AFragKillIsTheThrowersInEveryFeedWithTheGrenadesIcon) {
    GamePlayer& ann = Join("ann");
    GamePlayer& ben = Join("ben");
    GamePlayer& cat = Join("cat");
    PlayTogether({&ann, &ben, &cat});
    Place(ann, {-25, 0, -25});
    Place(ben, {0, 0, 0});
    Place(cat, {25, 0, 25});
    // Ben is not toughened in this case: at 0.5 m the frag does its full 160, which is meant to
    // kill him.
    ASSERT_GE(Throw(ann, kFrag, 0, PositionOf(ann, ben) + Vector3{0.5f, 0, 0}), 0);
    Seconds(2.5f);
    // Ben's own client knows who threw it; the others must say the same.
    ben.World().MakeCurrent();
    ASSERT_FALSE(ChatManager::Instance()->entries.empty());
    // Copied by value, because Instance() follows the current world and the loop below switches
    // worlds. Ben's line is the reference the other feeds are compared with.
    const ChatManager::Entry own = ChatManager::Instance()->entries.back();
    EXPECT_NE(own.message.find("</color> killed "), std::string::npos);
    EXPECT_EQ(own.message.find("The Void"), std::string::npos) << own.message;
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        SCOPED_TRACE(p->World().name());
        p->World().MakeCurrent();
        const auto& entries = ChatManager::Instance()->entries;
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().message, own.message);
        EXPECT_EQ(entries.back().weaponIndex, Health::GRENADE_ICON);
    }
}

TEST_F(Projectiles, AMolotovBurstsWhereItLandsOnTheFloorAndItsFireIsTheThrowers) {
    GamePlayer& ann = Join("ann");
    GamePlayer& ben = Join("ben");
    PlayTogether({&ann, &ben});
    Place(ann, {-25, 0, -25});
    Place(ben, {25, 0, 25});
    // Thrown from 3 m up in the open middle of the map: it lands long before its 5-s fuse.
    const int id = Throw(ann, kMolotov, 3, {0, 3, 0}, false);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(FramesUntil([&] { return ben.CopyOf<WorldGrenade>(id) != nullptr; }));
    // At 2 s the 5-s fuse is still running, so the grenade's removal has to come from the landing.
    Seconds(2);
    const std::string actor = std::to_string(ann.Rooms().LocalPlayer()->ActorNumber());
    for (GamePlayer* p : {&ann, &ben}) {
        SCOPED_TRACE(p->World().name());
        EXPECT_EQ(p->CopyOf<WorldGrenade>(id), nullptr) << "burst and removed";
        // The fire is looked up by name, and the thrower's actor number as text is the same on
        // both clients, so no view id is needed.
        engine::GameObject* fire = p->World().Find(actor);
        ASSERT_NE(fire, nullptr) << "the fire is named after its thrower";
        ASSERT_EQ(fire->transform().childCount(), 1);
        EXPECT_EQ(fire->transform().GetChild(0)->gameObject().name(), actor);
        EXPECT_TRUE(fire->transform().GetChild(0)->CompareTag("MolotovZone"));
        EXPECT_LT(fire->transform().position().y, 0.5f) << "on the floor";
    }
    Seconds(7);
    for (GamePlayer* p : {&ann, &ben}) EXPECT_EQ(p->World().Find(actor), nullptr) << "burnt out";
}

TEST_F(Projectiles, AGunShotFlashesFliesATracerAndLeavesAMarkOnlyOnSomethingSolid) {
    GamePlayer& ann = Join("ann");
    PlayTogether({&ann});
    ann.World().MakeCurrent();
    Weapon* gun = ann.MyPlayer()->GetComponent<Shooter>()->currentLocalWeapon.get();
    ASSERT_NE(gun, nullptr);
    // The argument includes inactive objects: the flash is switched off between shots and would
    // not be found otherwise.
    auto* flash = gun->GetComponentInChildren<MuzzleFlash>(true);
    ASSERT_NE(flash, nullptr) << "the held gun carries its muzzle flash";
    // Read once and used as the start of each tracer, so the player has to stand still through all
    // the shots.
    const Vector3 muzzle = gun->transform().position();
    const Vector3 floor{muzzle.x, 0, muzzle.z + 4};

    struct Shot {
        const char* name;
        Vector3 target, normal;
        int muzzleFlashPref;
        bool markStays;
    };
    // A mark is expected at the target of every shot right after firing, even in the air;
    // markStays says whether it is still active 0.6 s later. The shot into the air flies about
    // 12.4 m (3 m up, 12 m along), the longest of the three.
    const Shot shots[]{
        {"at the floor", floor, {0, 1, 0}, 1, true},
        {"into the air", muzzle + Vector3{0, 3, 12}, {0, 0, -1}, 1, false},
        {"with the flash turned off", floor, {0, 1, 0}, 0, true},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        ann.World().MakeCurrent();
        ann.World().prefs().SetInt("muzzleFlash", shot.muzzleFlashPref);
        const int flashes = flash->shown;
        gun->Shoot({shot.target}, {shot.normal}, gun->transform().forward(), true, true);
        // The preference is 0 or 1 and so doubles as the expected rise of the counter: one more
        // flash when on, none when off.
        EXPECT_EQ(flash->shown, flashes + shot.muzzleFlashPref);
        EXPECT_EQ(flash->gameObject().activeSelf(), shot.muzzleFlashPref == 1);
        ASSERT_EQ(gun->LastTracers().size(), 1u);
        // The raw pointer is still used after the flight, which works because a finished tracer is
        // deactivated for reuse and not destroyed.
        engine::GameObject* tracer = gun->LastTracers()[0].tracer.get();
        ASSERT_NE(tracer, nullptr);
        Bullet* bullet = tracer->GetComponent<Bullet>();
        ASSERT_NE(bullet, nullptr);
        EXPECT_NEAR(bullet->lifeDistance, Vector3::Distance(muzzle, shot.target), 1e-3f);
        engine::GameObject* mark = nullptr;
        // Marks are told apart by name and by lying within 0.1 m of the target, with inactive ones
        // included. The first and third shots meet the same point on the floor, so a mark left by
        // the first could be taken for the third's; that is why it is destroyed at the end of the
        // loop.
        for (auto* impact : ann.World().FindObjectsOfType<engine::Transform>(true))
            if (impact->gameObject().name() == std::string(Bullet::kImpactTemplate) + "(Clone)" &&
                Vector3::Distance(impact->position(), shot.target) < 0.1f)
                mark = &impact->gameObject();
        ASSERT_NE(mark, nullptr) << "a mark where the shot met";
        Seconds(0.6f);
        EXPECT_FALSE(flash->gameObject().activeSelf()) << "the flash is brief";
        EXPECT_TRUE(bullet->stop);
        // At least, and not equal, as the last step of the flight may carry the tracer a little
        // beyond its distance.
        EXPECT_GE(Vector3::Distance(muzzle, tracer->transform().position()), bullet->lifeDistance)
            << "it flew all the way";
        EXPECT_FALSE(tracer->activeSelf()) << "back in the pool";
        EXPECT_EQ(mark->activeSelf(), shot.markStays);
        if (mark->activeSelf()) ann.World().Destroy(*mark); // the next mark on the floor is a new one
    }
}

} // namespace
} // namespace zarn
