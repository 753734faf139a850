/*
 * Exercises barrels, balls, shootable targets and the planted bomb with one to three simulated
 * clients in a single process. Every client has its own world, and static lookups such as input,
 * settings and stored counters act on whichever world was made current last, so helpers switch
 * worlds before they touch anything. Map objects are created separately in each world at the same
 * place, and a test then acts on one client, steps frames so that messages travel, and compares
 * the copies. Shots and calls made without a frame between them count as simultaneous. Pointers to
 * barrels and bombs are borrowed from the worlds that own them.
 */
#include "combat/Ball.h"
#include "combat/ExplosiveBarrel.h"
#include "combat/Shooter.h"
#include "combat/WorldBomb.h"

#include "data/PlayerDataStore.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/MeshRenderer.h"
#include "engine/QualitySettings.h"
#include "engine/Quaternion.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/TemplateRegistry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "modes/ChickenController.h"
#include "modes/Egg.h"
#include "modes/LeaderboardManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/Health.h"
#include "player/KeybindManager.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <cmath>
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
using State = SearchAndDestroyManager::GameState;

// Every client's copy must carry this same name, because the explosion message identifies the
// barrel by name and not by pointer or view id.
constexpr const char* kBarrel = "Barrel1";
// Degrees of pitch about the x axis: a quarter turn takes the camera from looking level to looking
// straight down.
constexpr float kLookDown = 90;

// Adds to the shared client harness the helpers for shooting, planting and defusing. Most of them
// are static and take the player whose world they work in; Until is not, because it needs the
// harness and the list of players.
struct WorldObjectsFixture : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) {
        return GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600)}, true);
    }
    // Leaves p's world current after returning, and several tests rely on that for the static
    // calls that follow. The player must already be spawned, since the result is dereferenced
    // without a check.
    static Shooter& Mine(GamePlayer& p) {
        p.World().MakeCurrent();
        return *p.MyPlayer()->GetComponent<Shooter>();
    }
    static Vector3 PositionOf(GamePlayer& p) {
        p.World().MakeCurrent();
        return p.MyPlayer()->transform().position();
    }
    // Reads the health of a view as the client `on` sees it, which may differ from what the view's
    // owner sees. A missing copy gives -1, so two missing copies would compare equal; checks
    // between clients therefore need an expected value beside them.
    static int Hp(GamePlayer& on, int viewId) {
        Health* health = on.CopyOf<Health>(viewId);
        return health ? health->currentHealth : -1;
    }
    // A shot of `p`'s real weapon straight down from `above` over `at`, the
    // player itself held well away from it.
    static void ShootDownAt(GamePlayer& p, Vector3 at, float above = 20) {
        Shooter& s = Mine(p);
        // The body goes 60 m above the target and the camera 20 m by default, so the ray starts
        // below the shooter's own body and runs down to the target. The player stays up there
        // afterwards, which matters to a later PositionOf.
        s.transform().SetPosition(at + Vector3{0, 60, 0});
        s.cam->transform().SetPosition(at + Vector3{0, above, 0});
        s.cam->transform().SetRotation(Quaternion::Euler({kLookDown, 0, 0}));
        s.changeWeaponTimer = 0;
        s.Shoot(1);
    }
    // The map's barrel, as every client's scene holds it.
    static ExplosiveBarrel& BarrelOn(GamePlayer& p, Vector3 at) {
        p.World().MakeCurrent();
        // Instantiation uses the current world's registry, so the switch above decides which
        // client receives the barrel. Nothing is sent to the others; a test has to call this once
        // for each client.
        GameObject* made = engine::TemplateRegistry::Current().Instantiate("ExplosiveBarrel", at, Quaternion::identity());
        made->SetName(kBarrel);
        return *made->GetComponent<ExplosiveBarrel>();
    }
    // Fully regrown means collider on and height within 0.001 of 1. A barrel halfway up, at height
    // 0.5, is neither Standing nor Hidden, so the two are not opposites.
    static bool Standing(const ExplosiveBarrel& b) {
        return b.myCollider->enabled() && std::abs(b.gfx->localScale().y - 1) < 1e-3f;
    }
    static bool Hidden(const ExplosiveBarrel& b) { return !b.myCollider->enabled() && b.gfx->localScale().y <= 0; }
    // Where a barrel hurts `p` by 75: 7.5 m from it, towards the middle of the map.
    static Vector3 BesideAtSevenAndAHalf(GamePlayer& p) {
        Vector3 at = PositionOf(p);
        // Height is dropped so that the barrel stays level with the player. From (30, 1, 40) the
        // direction is (-0.6, 0, -0.8) and the result (25.5, 1, 34). The player must not stand on
        // the map's vertical axis, where there is no direction to normalise.
        Vector3 inwards = Vector3{-at.x, 0, -at.z}.normalized();
        return at + inwards * 7.5f;
    }

    // The bomb as the round manager plants it: from its template, kept as the
    // round's bomb and started with the plant's network time.
    static WorldBomb& PlantOn(GamePlayer& p, Vector3 at, double plantTime) {
        p.World().MakeCurrent();
        SearchAndDestroyManager* rounds = SearchAndDestroyManager::Instance();
        // The manager is created on the first planting in a world and reused by later ones, so a
        // second bomb in the same test meets the state the first one left, apart from the two
        // fields set below.
        if (!rounds) rounds = &p.World().CreateGameObject("Rounds").AddComponent<SearchAndDestroyManager>();
        GameObject* made = engine::TemplateRegistry::Current().Instantiate("WorldBomb", at, Quaternion::identity());
        auto& bomb = *made->GetComponent<WorldBomb>();
        rounds->currentWorldBomb = bomb;
        rounds->currentGameState = State::BombPlanted;
        // Started last, once the manager already holds this bomb and the planted state. All
        // clients must be given the same plantTime, or their countdowns would end at different
        // moments.
        bomb.Init(plantTime);
        return bomb;
    }
    static SearchAndDestroyManager& Rounds(GamePlayer& p) {
        p.World().MakeCurrent();
        return *SearchAndDestroyManager::Instance();
    }
    // Null once the round's bomb is gone, which is how the tests recognise an explosion. Makes p's
    // world current as a side effect, through Rounds.
    static WorldBomb* BombOn(GamePlayer& p) { return Rounds(p).currentWorldBomb.get(); }
    // Two metres ahead of `p`'s eyes, where `p`, a defender, looks at the bomb.
    static Vector3 InFrontOf(GamePlayer& p) {
        Shooter& s = Mine(p);
        // Sets the team on p's own client only. Call this before planting, and do not move p
        // afterwards, because the point depends on where the camera is now.
        s.teamMember->thisTeamCode = TeamMember::CT_CODE;
        const engine::Transform& eye = s.cam->transform();
        return eye.position() + eye.forward() * 2;
    }
    // `p` presses E at the bomb and holds it, or lets go.
    static void HoldE(GamePlayer& p, bool hold) {
        p.World().MakeCurrent();
        if (hold) engine::Input::Current().PressKey(engine::KeyCode::E);
        else engine::Input::Current().ReleaseKey(engine::KeyCode::E);
    }
    static void Send(GamePlayer& from, int viewId, const std::string& method, Value::Array args = {},
                     RpcTarget target = RpcTarget::AllViaServer) {
        // The view is looked up in the sender's world, so viewId may belong to another player;
        // that is how the tests try to act in someone else's name. A failed assertion here returns
        // from this helper only, and the calling test runs on.
        from.World().MakeCurrent();
        ASSERT_TRUE(NetworkView::Find(viewId)->SendRpc(method, target, std::move(args)));
    }
    // Steps until `p`'s network time reaches `time`, `dt` at a time; the
    // players keep playing meanwhile, so none is taken out for idling.
    void Until(GamePlayer& p, double time, float dt = test::Harness::kFrame) {
        // The clock is checked before each step, so the end may lie up to one dt past `time`.
        // Tests cover long waits with a coarse dt and go back to the default frame where timing is
        // measured closely.
        while (p.Now() < time) {
            harness.StepFrames(1, dt);
            for (auto& player : players) {
                player->World().MakeCurrent();
                if (KeybindManager* keys = KeybindManager::instance()) keys->lastInputTime = engine::Time::Current().time;
            }
        }
    }
};

TEST_F(WorldObjectsFixture, ABarrelShotByOnePlayerHurtsThoseNearbyOnceOnEveryClientAndGrowsBackAfterNinetySeconds) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    PlayTogether({&ann, &ben, &cat});
    const int benId = ben.MyViewId();
    const Vector3 at = BesideAtSevenAndAHalf(ben);
    std::vector<ExplosiveBarrel*> barrels;
    // The order fixes the indices used below: 0 is ann, 1 is ben and 2 is cat.
    for (GamePlayer* p : {&ann, &ben, &cat}) barrels.push_back(&BarrelOn(*p, at));
    cat.World().MakeCurrent();
    // Set with cat's world current, then a different level with ben's, so that one explosion shows
    // both the low and the high effect choice.
    engine::QualitySettings::SetQualityLevel(0);
    ben.World().MakeCurrent();
    engine::QualitySettings::SetQualityLevel(3);
    ann.World().MakeCurrent();
    // Ann's counter is compared by difference, so whatever it held before does not matter.
    const int barrelsBefore = PlayerDataStore::GetInt("barrels", 0);

    ShootDownAt(ann, at);
    // Read before any frame is stepped, so it equals the network time of the shot itself. That is
    // what allows the exact comparison of lastExplosion below.
    const double hitAt = ann.Now();
    EXPECT_EQ(Mine(ann).lastHitTag, "Barrel");
    Frames(4);
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        SCOPED_TRACE(p == &ann ? "ann" : p == &ben ? "ben" : "cat");
        // Full health 100 less about 75 leaves 25; the margin of 3 allows for a small drift of
        // ben's position. A second blast would leave him far below it.
        EXPECT_NEAR(Hp(*p, benId), 25, 3) << "one blast at 7.5 m";
        EXPECT_EQ(Hp(*p, benId), Hp(ben, benId));
    }
    for (ExplosiveBarrel* b : barrels) {
        EXPECT_TRUE(Hidden(*b));
        EXPECT_EQ(b->lastExplosion, hitAt) << "every client counts the regrowth from the shooter's hit";
        EXPECT_EQ(b->audioSource->playCount(), 1);
    }
    // The counts are summed because either of the two effects may be the one that plays.
    EXPECT_EQ(barrels[2]->effects[0]->playCount + barrels[2]->effects[1]->playCount, 1) << "low quality: one effect";
    EXPECT_EQ(barrels[1]->effects[1]->playCount, 1) << "high quality: every effect";
    ann.World().MakeCurrent();
    EXPECT_EQ(PlayerDataStore::GetInt("barrels", 0), barrelsBefore + 1);

    // A shot at the flattened barrel passes where it stood.
    Mine(ann).lastHitTag.clear();
    ShootDownAt(ann, at);
    EXPECT_NE(Mine(ann).lastHitTag, "Barrel");
    EXPECT_EQ(PlayerDataStore::GetInt("barrels", 0), barrelsBefore + 1);
    Until(ann, hitAt + ExplosiveBarrel::REGEN - 1, 0.1f);
    for (ExplosiveBarrel* b : barrels) EXPECT_TRUE(Hidden(*b));
    // Default frames take over for the last two seconds, from one second before the regrowth is
    // due until one second after it.
    Until(ann, hitAt + ExplosiveBarrel::REGEN + 1);
    for (ExplosiveBarrel* b : barrels) EXPECT_TRUE(Standing(*b)) << "grown back";

    // Any player may set off a barrel on another's view, but no client deals
    // that blast in the view owner's name.
    const int left = Hp(ben, benId);
    // Ben sends this on ann's view. The barrels must go down everywhere, yet health has to stay at
    // `left`, since neither ben's client nor ann's may deal damage for it.
    Send(ben, ann.MyViewId(), "RPCExplodeBarrel", {Value(kBarrel), Value(ben.Now())});
    Frames(4);
    for (ExplosiveBarrel* b : barrels) EXPECT_TRUE(Hidden(*b));
    for (GamePlayer* p : {&ann, &ben, &cat}) EXPECT_EQ(Hp(*p, benId), left);

    // Set off again while it grows back, it stays down.
    Until(ann, barrels[0]->lastExplosion + ExplosiveBarrel::REGEN + 0.1, 0.1f);
    ann.World().MakeCurrent();
    // Both bounds are needed: above 0 the regrowth has begun, below 0.9 it has not finished, so
    // the next explosion really interrupts it.
    ASSERT_GT(barrels[0]->gfx->localScale().y, 0);
    ASSERT_LT(barrels[0]->gfx->localScale().y, 0.9f);
    barrels[0]->Explodato(ann.Now(), false, &Mine(ann));
    // Long enough to expose a regrowth that was not cancelled, as the check above found the
    // barrels fully standing about a second after it was due.
    Seconds(1);
    EXPECT_TRUE(Hidden(*barrels[0]));
}

TEST_F(WorldObjectsFixture, TwoShotsAndABlastInOneFrameExplodeABarrelOnce) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    PlayTogether({&ann, &ben, &cat});
    const int benId = ben.MyViewId();
    const Vector3 at = BesideAtSevenAndAHalf(ben);
    std::vector<ExplosiveBarrel*> barrels;
    for (GamePlayer* p : {&ann, &ben, &cat}) barrels.push_back(&BarrelOn(*p, at));

    // Two shooters in one frame, one of them twice, and on Ann's client a blast
    // that reaches it too.
    ann.World().MakeCurrent();
    const int barrelsBefore = PlayerDataStore::GetInt("barrels", 0);
    // No frame is stepped until all four triggers are in, so none of them can have seen the
    // outcome of another client's shot.
    ShootDownAt(ann, at);
    ShootDownAt(ann, at);
    ShootDownAt(cat, at, 25);
    ann.World().MakeCurrent();
    barrels[0]->Explodato(ann.Now(), true, &Mine(ann));
    Frames(4);
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        SCOPED_TRACE(p == &ann ? "ann" : p == &ben ? "ben" : "cat");
        EXPECT_NEAR(Hp(*p, benId), 25, 3) << "hurt once";
        EXPECT_EQ(Hp(*p, benId), Hp(ben, benId));
    }
    for (ExplosiveBarrel* b : barrels) {
        EXPECT_EQ(b->audioSource->playCount(), 1);
        // Equal times on all clients show that they agreed on one explosion, even though ann and
        // cat both reported one.
        EXPECT_EQ(b->lastExplosion, barrels[0]->lastExplosion) << "all clients took the same first shot";
    }
    ann.World().MakeCurrent();
    EXPECT_EQ(PlayerDataStore::GetInt("barrels", 0), barrelsBefore + 1) << "one barrel blown up";
    Seconds(1);
    for (ExplosiveBarrel* b : barrels) EXPECT_TRUE(Hidden(*b));
}

TEST_F(WorldObjectsFixture, ABarrelBlastSparesTheShootersTeammatesButNotTheShooter) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    PlayTogether({&ann, &ben, &cat});
    const Vector3 at = PositionOf(ben);
    cat.World().MakeCurrent();
    cat.MyPlayer()->transform().SetPosition(at + Vector3{7.5f, 0, 0});
    // Gives cat's new position time to reach the other clients. The expected loss is measured from
    // ann's copy of cat, so a stale copy would spoil it.
    Seconds(1);
    ann.World().MakeCurrent();
    Shooter& annShooter = Mine(ann);
    annShooter.transform().SetPosition(at + Vector3{0, 0, 7.5f});
    // Teams are set on ann's client alone, on her own player and on her copies of ben and cat. The
    // blast is started there, and the health it leaves is then compared on all three clients.
    annShooter.teamMember->thisTeamCode = TeamMember::CT_CODE;
    ann.CopyOf<TeamMember>(ben.MyViewId())->thisTeamCode = TeamMember::CT_CODE;
    ann.CopyOf<TeamMember>(cat.MyViewId())->thisTeamCode = TeamMember::T_CODE;
    ExplosiveBarrel& barrel = BarrelOn(ann, at);
    for (GamePlayer* p : {&ben, &cat}) BarrelOn(*p, at);
    ann.World().MakeCurrent();
    const int catLoses =
        ExplosiveBarrel::DamageAt(Vector3::Distance(at, ann.CopyOf<Shooter>(cat.MyViewId())->transform().position()));
    const int annLoses = ExplosiveBarrel::DamageAt(Vector3::Distance(at, annShooter.transform().position()));
    // Keeps the later checks meaningful: a loss of 0 would look like being spared, and one of 100
    // or more would kill. At 7.5 m the loss is about 75, leaving 25.
    ASSERT_GT(catLoses, 0);
    ASSERT_LT(catLoses, 100);
    EXPECT_EQ(ExplosiveBarrel::DamageAt(0.5f), ExplosiveBarrel::damage) << "full damage within a metre";
    EXPECT_EQ(ExplosiveBarrel::DamageAt(1), ExplosiveBarrel::damage);

    // The blast of a rocket that reached the barrel on Ann's client.
    barrel.Explodato(ann.Now(), true, &annShooter);
    Frames(3);
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        SCOPED_TRACE(p == &ann ? "ann" : p == &ben ? "ben" : "cat");
        EXPECT_EQ(Hp(*p, ben.MyViewId()), 100) << "a teammate is spared";
        EXPECT_EQ(Hp(*p, cat.MyViewId()), 100 - catLoses);
        EXPECT_EQ(Hp(*p, ann.MyViewId()), 100 - annLoses) << "the shooter is not";
    }
}

TEST_F(WorldObjectsFixture, AShotPushesABallUpAndAlongTheShootersForward) {
    GamePlayer& ann = Add("ann");
    PlayTogether({&ann});
    Shooter& s = Mine(ann);
    const Vector3 at = PositionOf(ann) + Vector3{0, 40, 0};
    GameObject* ball = engine::TemplateRegistry::Current().Instantiate("Ball", at, Quaternion::identity());
    engine::Rigidbody& body = *ball->GetComponent<engine::Rigidbody>();
    // Without gravity the velocity two frames later comes from the shot alone.
    body.useGravity = false;
    s.transform().SetPosition(at - Vector3{0, 0, 10});
    s.transform().SetRotation(Quaternion::identity());
    s.cam->transform().SetPosition(at - Vector3{0, 0, 5});
    s.cam->transform().SetRotation(Quaternion::identity());
    s.changeWeaponTimer = 0;
    s.Shoot(1);
    EXPECT_EQ(s.lastHitTag, "Ball");
    Frames(2);
    const Vector3 v = body.velocity;
    // The ball's own push, (forward + 0.8 up) times 20 to 50 for a ball of mass 1,
    // on top of the push any body takes from a shot, which lifts by 0.56.
    EXPECT_GT(v.z, Ball::kLeastPush);
    // The ratio of lift to forward speed has to fall between the two pushes: 0.56 from the general
    // one and 0.8 from the ball's own. Equal shares would give 0.68. Either push alone would land
    // outside these bounds.
    EXPECT_GT(v.y / v.z, 0.6f);
    EXPECT_LT(v.y / v.z, Ball::kLift);
}

TEST_F(WorldObjectsFixture, AShotOnAChickenFlagOrEggCountsForTheShooter) {
    GamePlayer& ann = Add("ann");
    PlayTogether({&ann});
    Shooter& s = Mine(ann);
    struct Row {
        const char* tag;
        const char* hitTag;
        int score; // what the shot adds to the match score
    };
    // The object's own tag and the tag reported for the hit may differ: the chicken is untagged
    // and recognised by its component, and the flag is reported under a shorter name. Scores add
    // up over the rows, from a start of 0 to 10, 9 and 9.
    for (const Row row : {Row{"Untagged", "Chicken", 10}, Row{"CountryFlag", "Flag", -1}, Row{"Egg", "Egg", 0}}) {
        SCOPED_TRACE(row.hitTag);
        ann.World().MakeCurrent();
        // Worked out anew for each row, because the previous shot moved the player high above its
        // target.
        const Vector3 at = PositionOf(ann) + Vector3{3, 30, 3};
        GameObject& target = ann.World().CreateGameObject(row.hitTag);
        target.SetTag(row.tag);
        target.transform().SetPosition(at);
        target.AddComponent<engine::SphereCollider>().radius = 0.5f;
        if (std::string(row.hitTag) == "Chicken") target.AddComponent<ChickenController>();
        if (std::string(row.hitTag) == "Egg") target.AddComponent<Egg>();
        const int score = LeaderboardManager::currentScore();
        const int chickens = PlayerDataStore::GetInt("chickenKills", 0);
        ShootDownAt(ann, at, 5);
        EXPECT_EQ(s.lastHitTag, row.hitTag);
        EXPECT_EQ(LeaderboardManager::currentScore(), score + row.score);
        EXPECT_EQ(PlayerDataStore::GetInt("chickenKills", 0), chickens + (row.score == 10 ? 1 : 0));
        // A reference that becomes null when the object is destroyed, so it can be tested after
        // the frame in which `target` may have died.
        engine::Ref<GameObject> shot = target;
        Frames(1);
        EXPECT_EQ(shot.get() == nullptr, std::string(row.tag) != "CountryFlag") << "chickens and eggs die";
        // The flag survives its shot and is removed by hand before the next row.
        if (GameObject* left = shot.get()) ann.World().Destroy(*left);
        Frames(1);
    }
}

// ---- The planted bomb ----

TEST_F(WorldObjectsFixture, ABombBeepsFasterAndHigherAndExplodesForEveryoneFiftySecondsAfterItsPlant) {
    // Network time as on a service that has run for weeks, where a float is
    // already a quarter of a second coarse.
    backend.StartClockAt(4.0e6 + 0.3);
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    PlayTogether({&ann, &ben, &cat});
    const Vector3 at = PositionOf(ben) + Vector3{0, 60, 0};
    // Kept as a double throughout. As a float, 4,000,000.3 would become 4,000,000.25, and beeps
    // about half a second apart could not be timed to 0.02 s.
    const double plant = ann.Now();
    std::vector<WorldBomb*> bombs;
    for (GamePlayer* p : {&ann, &ben, &cat}) bombs.push_back(&PlantOn(*p, at, plant));
    engine::Ref<WorldBomb> annBomb = *bombs[0];
    // Bound by reference so that it grows as ann's bomb beeps. It belongs to that bomb and is last
    // read before the explosion.
    const auto& beeps = bombs[0]->beep->plays();

    Frames(1);
    ASSERT_EQ(beeps.size(), 1u) << "the first beep comes at once";
    EXPECT_NEAR(beeps[0].pitch, 1, 1e-3);
    Until(ann, plant + 1.2);
    ASSERT_EQ(beeps.size(), 2u);
    EXPECT_NEAR(beeps[1].time - beeps[0].time, WorldBomb::initialBeepInterval, 0.02);

    // Half way: a beep every 0.515 s at pitch 1.05.
    Until(ann, plant + 24.5, 0.05f);
    Until(ann, plant + 26.5);
    // Looks for a beep at least a second before the latest one, which puts the measured pair near
    // the halfway mark. With beeps at 25.37, 25.885 and 26.4 s it stops at 25.37 and measures up
    // to 25.885. Starting at size minus 2 keeps half + 1 valid, and the earlier check for two
    // beeps keeps the subtraction from wrapping.
    size_t half = beeps.size() - 2;
    while (half > 0 && beeps[half].time > beeps.back().time - 1) --half;
    EXPECT_NEAR(beeps[half + 1].time - beeps[half].time, 0.515, 0.02);
    EXPECT_NEAR(beeps[half].pitch, 1.05, 0.002);

    Until(ann, plant + WorldBomb::BOMB_ALIVE_TIME - 0.1, 0.05f);
    for (GamePlayer* p : {&ann, &ben, &cat}) EXPECT_NE(BombOn(*p), nullptr);
    EXPECT_GT(beeps.back().pitch, 1.09f);
    // Taken 0.1 s before the end, so that the 72 lost below can only come from the last moments.
    const int benHp = Hp(ben, ben.MyViewId());
    Until(ann, plant + WorldBomb::BOMB_ALIVE_TIME + 0.1);
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        SCOPED_TRACE(p == &ann ? "ann" : p == &ben ? "ben" : "cat");
        EXPECT_EQ(BombOn(*p), nullptr) << "exploded";
        EXPECT_EQ(Rounds(*p).currentGameState, State::RoundEnd);
        EXPECT_EQ(Rounds(*p).lastWinningTeam, "t");
    }
    EXPECT_EQ(Hp(ben, ben.MyViewId()), benHp - 72) << "60 m from the bomb";
}

TEST_F(WorldObjectsFixture, ARoundWonByTheDefendersSilencesTheBombAndLightsItGreen) {
    GamePlayer& ann = Add("ann");
    PlayTogether({&ann});
    const double plant = ann.Now();
    WorldBomb& bomb = PlantOn(ann, PositionOf(ann) + Vector3{0, 300, 0}, plant);
    Seconds(2);
    SearchAndDestroyManager& rounds = Rounds(ann);
    // The round is ended by hand on the manager, without touching the bomb, so the bomb has to
    // notice the result by itself during the next frame.
    rounds.currentGameState = State::RoundEnd;
    rounds.lastWinningTeam = "ct";
    Frames(1);
    const int beeped = bomb.beep->playCount();
    // Runs a second past the moment of explosion, so a bomb that was merely silent but still
    // counting would be caught.
    Until(ann, plant + WorldBomb::BOMB_ALIVE_TIME + 1, 0.1f);
    ASSERT_NE(BombOn(ann), nullptr) << "it never explodes";
    EXPECT_EQ(bomb.beep->playCount(), beeped);
    engine::MeshRenderer* light = bomb.lightPlane->gameObject().GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(light->gameObject().activeSelf());
    EXPECT_EQ(light->material->color.g, 1);
    EXPECT_EQ(light->material->color.r, 0);
}

TEST_F(WorldObjectsFixture, ABombDefusedBySixAndAHalfSecondsOfOnePlayerIsDefusedOnEveryClient) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    PlayTogether({&ann, &ben, &cat});
    const Vector3 at = InFrontOf(ben);
    const double plant = ann.Now();
    std::vector<WorldBomb*> bombs;
    for (GamePlayer* p : {&ann, &ben, &cat}) bombs.push_back(&PlantOn(*p, at, plant));
    const int benId = ben.MyViewId();

    // Nobody defuses in another player's name.
    Send(ann, benId, "RPCDefuseBomb");
    Frames(3);
    for (WorldBomb* b : bombs) EXPECT_EQ(b->isBeingDefusedById, WorldBomb::kNobody);

    HoldE(ben, true);
    // One frame lets ben's defuse go out first; ann's two messages then meet a bomb that is
    // already taken.
    Frames(1);
    Send(ann, ann.MyViewId(), "RPCDefuseBomb");
    Send(ann, benId, "RPCStopDefuseBomb");
    Seconds(3);
    for (WorldBomb* b : bombs) EXPECT_EQ(b->isBeingDefusedById, benId) << "one defuser at a time, stopped by himself only";
    // About 3 of 6.5 seconds are done, or 0.46, and only the defuser's own client shows it.
    EXPECT_GT(Rounds(ben).defuseProgress, 0.4f) << "the defuser's bar";
    EXPECT_EQ(Rounds(ann).defuseProgress, 0);
    // A defuse stopped and begun again starts over.
    HoldE(ben, false);
    Frames(2);
    for (WorldBomb* b : bombs) EXPECT_EQ(b->isBeingDefusedById, WorldBomb::kNobody);
    HoldE(ben, true);
    // The two waits, 6.3 s and then 0.4 s more, bracket the 6.5 s needed. Had the first 3 s been
    // kept, the bomb would already be defused at the first check.
    Seconds(6.3f);
    for (WorldBomb* b : bombs) EXPECT_FALSE(b->isDefused);
    Seconds(0.4f);
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        SCOPED_TRACE(p == &ann ? "ann" : p == &ben ? "ben" : "cat");
        WorldBomb* b = BombOn(*p);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isDefused);
        EXPECT_EQ(Rounds(*p).lastWinningTeam, "ct");
        NetworkView* defuser = p->CopyOf<NetworkView>(benId);
        // The result is also read from ben's player properties as each client holds them, not just
        // from the bomb.
        const services::realtime::Value* mark = defuser->Owner()->CustomProperties().Find(WorldBomb::kDefusedKey);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->AsInt(), 1);
        EXPECT_TRUE(b->lightPlane->gameObject().activeSelf()) << "the green light";
    }
    const int beeped = bombs[0]->beep->playCount();
    HoldE(ben, false);
    Seconds(2);
    EXPECT_EQ(bombs[0]->beep->playCount(), beeped) << "silent once defused";
    for (WorldBomb* b : bombs) EXPECT_TRUE(b->isDefused) << "letting go of E after the end changes nothing";
}

TEST_F(WorldObjectsFixture, OnlyTheDefusersClientDecidesTheDefuse) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    PlayTogether({&ann, &ben, &cat});
    const int benId = ben.MyViewId();

    // The defuser's word comes after the others' countdown ended: they wait for it.
    backend.SetLatency(ben.Rooms(), 0.4);
    double plant = ann.Now();
    Vector3 at = InFrontOf(ben);
    for (GamePlayer* p : {&ann, &ben, &cat}) PlantOn(*p, at, plant);
    // Without delay the defuse would end at 42.4 + 6.5 = 48.9 s, before the explosion at 50. Ben's
    // latency of 0.4 s pushes his word back, and at 49.9 s the others must still be waiting for
    // it.
    Until(ann, plant + 42.4, 0.05f);
    HoldE(ben, true);
    Until(ann, plant + WorldBomb::BOMB_ALIVE_TIME - 0.1);
    for (GamePlayer* p : {&ann, &cat}) EXPECT_TRUE(BombOn(*p)->isBeingDefusedById == benId && !BombOn(*p)->isDefused);
    Until(ann, plant + WorldBomb::BOMB_ALIVE_TIME + 1);
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        SCOPED_TRACE(p == &ann ? "ann" : p == &ben ? "ben" : "cat");
        ASSERT_NE(BombOn(*p), nullptr) << "not exploded";
        EXPECT_TRUE(BombOn(*p)->isDefused);
    }
    HoldE(ben, false);
    backend.SetLatency(ben.Rooms(), 0);

    // A defuser who drops out gives no word: the others never finish his
    // defuse, and once he is gone the bomb counts on and explodes.
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        p->World().MakeCurrent();
        p->World().Destroy(BombOn(*p)->gameObject());
    }
    // Lets the destroyed bombs go before new ones are planted in the same worlds.
    Frames(1);
    plant = ann.Now();
    at = InFrontOf(ben);
    for (GamePlayer* p : {&ann, &ben, &cat}) PlantOn(*p, at, plant);
    HoldE(ben, true);
    Seconds(1);
    // A word that comes before the defuse could be done is no word.
    const int refused = ann.LogCount("a defuse reported before it could be done");
    ben.World().MakeCurrent();
    // Ben's own client claims success after about 1 of the 6.5 seconds. Ann and cat must ignore
    // it, and ann must log exactly one refusal.
    ben.Rooms().LocalPlayer()->SetCustomProperties({{WorldBomb::kDefusedKey, 1}});
    Frames(3);
    for (GamePlayer* p : {&ann, &cat}) EXPECT_FALSE(BombOn(*p)->isDefused);
    EXPECT_EQ(ann.LogCount("a defuse reported before it could be done"), refused + 1);
    // Brings the hold to about 6 s, so ben drops out shortly before he could finish. The 3 s after
    // the drop carry the others well past 6.5 s without a word from him.
    Seconds(5);
    backend.Drop(ben.Rooms());
    Seconds(3);
    for (GamePlayer* p : {&ann, &cat}) EXPECT_FALSE(BombOn(*p)->isDefused);
    // The abandoned defuse must not delay the explosion, which is still counted from the plant.
    // Ben is left out of these checks because his client has been disconnected.
    Until(ann, plant + WorldBomb::BOMB_ALIVE_TIME + 0.2, 0.05f);
    for (GamePlayer* p : {&ann, &cat}) {
        SCOPED_TRACE(p == &ann ? "ann" : p == &ben ? "ben" : "cat");
        EXPECT_EQ(BombOn(*p), nullptr) << "exploded";
        EXPECT_EQ(Rounds(*p).lastWinningTeam, "t");
    }
}

} // namespace
} // namespace zarn
