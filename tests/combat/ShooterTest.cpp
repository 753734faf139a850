#include "combat/Shooter.h"

#include "app/AuthoredContent.h"

#include "catalogue/CatalogueLoader.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponRecord.h"
#include "combat/Weapon.h"
#include "engine/Camera.h"
#include "engine/CapsuleCollider.h"
#include "engine/GameObject.h"
#include "engine/SphereCollider.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "player/Health.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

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

constexpr Vector3 kHeadAt{0, 2.407f, 0};
// A large head: the engine's sphere query loses the hit at a kilometre for a small one.
constexpr float kHeadRadius = 1.0f;
constexpr float kBodyRadius = 0.25f; // thinner than the head, so the head stands out of it
constexpr Vector3 kBelly{0, 1.0f, 0}; // below the head, above the hips
constexpr Vector3 kEyeAt{0, 1.7f, 0};
// Below the body's end the legs stand alone.
constexpr Vector3 kShins{0, -0.2f, 0};
constexpr float kLegsRadius = 0.2f;
// A collider of the player's that is no hit part, beside the body.
constexpr Vector3 kPackAt{1.0f, 1.0f, 0};
constexpr float kPackRadius = 0.3f;

GameObject& Child(GameObject& parent, const std::string& name, Vector3 at = {}) {
    auto& object = parent.world().CreateGameObject(name);
    object.transform().SetParent(&parent.transform(), false);
    object.transform().SetLocalPosition(at);
    return object;
}

// A player with the three hit volumes, the camera and both weapon holders and
// the HUD lines the combat controller writes.
void BuildTestPlayer(GameObject& root) {
    // This bare world has no catalogue holder; the player needs one.
    if (!WeaponCarrier::instance()) {
        auto& carrier = root.world().CreateGameObject("WeaponCarrier").AddComponent<WeaponCarrier>();
        carrier.data = AuthoredContent::Catalogue(root.world());
        WeaponCarrier::Statics().instance = carrier;
    }
    root.SetTag("Player");
    auto& body = root.AddComponent<engine::CapsuleCollider>();
    body.height = 2.8f;
    body.radius = kBodyRadius;
    body.center = {0, 1.4f, 0};
    auto& head = Child(root, "Head", kHeadAt);
    head.SetTag("Head");
    head.AddComponent<engine::SphereCollider>().radius = kHeadRadius;
    auto& legs = Child(root, "Legs");
    legs.SetTag("Legs");
    auto& legVolume = legs.AddComponent<engine::CapsuleCollider>();
    legVolume.height = 1.904834f;
    legVolume.radius = kLegsRadius; // inside the body, so a belly shot is a body shot
    legVolume.center = {0, 0.5803571f, 0};
    auto& eye = Child(root, "PlayerCamera", kEyeAt);
    auto& camera = eye.AddComponent<engine::Camera>();
    auto& local = Child(eye, "LocalWeapon");
    auto& global = Child(root, "GlobalWeapon");
    auto& hud = Child(root, "HUD");
    auto& ammo = Child(hud, "Ammo").AddComponent<engine::Text>();
    auto& tipLine = Child(hud, "TipLine");
    auto& tip = Child(tipLine, "Tip").AddComponent<engine::Text>();
    auto& generalLine = Child(hud, "GeneralLine");
    auto& general = Child(generalLine, "Tip").AddComponent<engine::Text>();
    generalLine.SetActive(false);
    auto& bar = Child(hud, "ReloadBar");

    auto& team = root.AddComponent<TeamMember>();
    auto& shooter = root.AddComponent<Shooter>();
    shooter.cam = camera;
    shooter.localWeaponParent = local.transform();
    shooter.globalWeaponParent = global.transform();
    shooter.teamMember = team;
    shooter.ammoTxt = ammo;
    shooter.reloadTipTxt = tip;
    shooter.generalTipTxt = general;
    shooter.reloadingImage = bar;
    auto& health = root.AddComponent<Health>();
    health.shooter = shooter;
    health.head = head;
    health.legs = legs;
}

std::vector<GameModePtr> Modes() { return {test::TestMode(0, "Free For All", 600)}; }

struct ShooterFixture : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) {
        GamePlayer& p = GameClientsFixture::Add(name, Modes(), true);
        p.World().MakeCurrent();
        engine::TemplateRegistry::Current().Register(NetworkManager::PLAYER_TEMPLATE, BuildTestPlayer);
        Shooter::selectedWeaponIndexes() = {4, 1, 2, -1, -1};
        return p;
    }

    void Host(GamePlayer& p) { HostAndJoin({&p}); }
    void Join(GamePlayer& p) {
        JoinArena(p);
        Frames(5);
    }

    static Shooter& Mine(GamePlayer& p) {
        GameObject* mine = p.MyPlayer();
        EXPECT_NE(mine, nullptr);
        return *mine->GetComponent<Shooter>();
    }
    static int ViewOf(Shooter& s) { return s.GetComponent<NetworkView>()->ViewID(); }
    // `whose` player as `on`'s client holds it.
    static Shooter& CopyOn(GamePlayer& on, Shooter& whose) {
        Shooter* copy = on.CopyOf<Shooter>(ViewOf(whose));
        EXPECT_NE(copy, nullptr);
        return *copy;
    }
    static std::string GlobalWeaponName(Shooter& copy) {
        return copy.currentGlobalWeapon ? copy.currentGlobalWeapon->gameObject().name() : "";
    }
    static std::string LocalWeaponName(Shooter& s) {
        return s.currentLocalWeapon ? s.currentLocalWeapon->gameObject().name() : "";
    }

    // Puts the shooter at the origin looking along +z and the target's copy on
    // the shooter's client so that its part `part` is `distance` ahead of the eye.
    static void LineUp(Shooter& shooter, Shooter& targetCopy, float distance, Vector3 partAt, float partRadius) {
        shooter.transform().SetPosition({0, 500, 0});
        shooter.transform().SetRotation(engine::Quaternion::identity());
        Vector3 eye = Vector3{0, 500, 0} + kEyeAt;
        Vector3 part = eye + Vector3{0, 0, distance + partRadius};
        targetCopy.transform().SetPosition(part - partAt);
        targetCopy.transform().SetRotation(engine::Quaternion::identity());
    }
};

// What the owner's shots sent: damage and target of each RPCShoot.
struct SentShots {
    std::vector<int> damages, targets, parts;
    void Listen(Shooter& shooter) {
        shooter.GetComponent<NetworkView>()->RegisterRpc("RPCShoot", [this](const Value::Array& a, const auto&) {
            targets.push_back(a[2].AsInt());
            damages.push_back(a[3].AsInt());
            parts.push_back(a[4].AsInt());
        });
    }
};

TEST_F(ShooterFixture, TheOwnersWeaponShowsOnOtherCopiesAndToALateJoiner) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Host(ann);
    Join(ben);
    Shooter& annShooter = Mine(ann);
    ASSERT_EQ(Shooter::currentLocalWeaponIndex(), 0);
    EXPECT_EQ(LocalWeaponName(annShooter), "AK47(Clone)");
    EXPECT_EQ(GlobalWeaponName(CopyOn(ben, annShooter)), "AK47(Clone)");
    EXPECT_FALSE(CopyOn(ben, annShooter).currentGlobalWeapon->isLocal);

    ann.World().MakeCurrent();
    annShooter.SetWeapon(1, false);
    annShooter.SetWeapon(2, false);
    Frames(3);
    Shooter& onBen = CopyOn(ben, annShooter);
    EXPECT_EQ(GlobalWeaponName(onBen), "Knife(Clone)");
    EXPECT_EQ(onBen.globalWeaponParent->Children().size(), 1u) << "the earlier weapons are gone";
    EXPECT_FALSE(onBen.currentLocalWeapon) << "a remote copy has no first-person weapon";

    GamePlayer& cat = Add("cat");
    Join(cat);
    Frames(3);
    Shooter& onCat = CopyOn(cat, annShooter);
    EXPECT_EQ(GlobalWeaponName(onCat), "Knife(Clone)") << "the buffered call shows the current weapon";
    EXPECT_EQ(onCat.globalWeaponParent->Children().size(), 1u);
}

TEST_F(ShooterFixture, CallsFromOthersAndForgedValuesChangeNothing) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Host(ann);
    Join(ben);
    Shooter& annShooter = Mine(ann);
    Shooter& benShooter = Mine(ben);
    Seconds(4); // spawn protection over
    ann.World().MakeCurrent();
    int annHealth = annShooter.GetComponent<Health>()->currentHealth;

    // Ben speaks on Ann's view: a weapon switch and a deadly shot on Ann.
    Shooter& annOnBen = CopyOn(ben, annShooter);
    auto* annViewOnBen = annOnBen.GetComponent<NetworkView>();
    annViewOnBen->RPC("RPCSetWeapon", RpcTarget::All, 2, -1);
    Value::Array at{Value(Vector3{0, 0, 0})};
    annViewOnBen->SendRpc("RPCShoot", RpcTarget::All, {Value(at), Value(at), Value(ViewOf(annShooter)), Value(90), Value(1)});
    Frames(3);
    EXPECT_EQ(GlobalWeaponName(annOnBen), "AK47(Clone)");
    ann.World().MakeCurrent();
    EXPECT_EQ(annShooter.GetComponent<Health>()->currentHealth, annHealth);
    EXPECT_GE(ann.LogCount("who does not own the view"), 1);

    // Ann's own client forges values: a weapon outside the catalogue, a shot
    // whose lists disagree, and hostile class and hat indexes.
    auto* annView = annShooter.GetComponent<NetworkView>();
    annView->RPC("RPCSetWeapon", RpcTarget::Others, 9999, 0);
    annView->RPC("RPCSetWeapon", RpcTarget::Others, -7, 0);
    Value::Array two{Value(Vector3{0, 0, 0}), Value(Vector3{1, 0, 0})};
    annView->SendRpc("RPCShoot", RpcTarget::All, {Value(two), Value(at), Value(ViewOf(benShooter)), Value(90), Value(0)});
    annView->SendRpc("RPCShoot", RpcTarget::All, {Value(3), Value(at), Value(ViewOf(benShooter)), Value(90), Value(0)});
    Value::Array spray(10, Value(Vector3{0, 0, 0})); // fewer than any shot may carry, more than an AK47's
    annView->SendRpc("RPCShoot", RpcTarget::All, {Value(spray), Value(spray), Value(ViewOf(benShooter)), Value(1), Value(0)});
    annView->RPC("RPCOnClassChanged", RpcTarget::All, 9999, 0, -1);
    annView->RPC("RPCOnClassChanged", RpcTarget::All, 0, 0, 100000);
    Frames(3);
    Shooter& stillOnBen = CopyOn(ben, annShooter);
    EXPECT_EQ(GlobalWeaponName(stillOnBen), "AK47(Clone)");
    EXPECT_EQ(stillOnBen.myHatIndex, annShooter.myHatIndex);
    ben.World().MakeCurrent();
    EXPECT_EQ(benShooter.GetComponent<Health>()->currentHealth, benShooter.GetComponent<Health>()->maxHealth);
    EXPECT_GE(ben.LogCount("Shooter.RPCSetWeapon: weapon"), 2);
    EXPECT_GE(ben.LogCount("Shooter.RPCShoot: malformed"), 2);
    EXPECT_EQ(ben.LogCount("points is more than the weapon fires"), 1) << "an AK47 casts one ray";
    EXPECT_GE(ben.LogCount("Shooter.RPCOnClassChanged"), 2);
}

TEST_F(ShooterFixture, AHeadshotResolvesOnTheVictimsOwnClient) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Host(ann);
    Join(ben);
    Shooter& annShooter = Mine(ann);
    Shooter& benShooter = Mine(ben);
    Seconds(4);
    Shooter& benOnAnn = CopyOn(ann, benShooter);
    LineUp(annShooter, benOnAnn, 10, kHeadAt, kHeadRadius);
    SentShots sent;
    sent.Listen(annShooter);

    annShooter.Shoot(1);
    EXPECT_EQ(annShooter.lastHitTag, "Headshot");
    ASSERT_EQ(sent.damages.size(), 1u);
    EXPECT_EQ(sent.targets[0], ViewOf(benShooter));
    EXPECT_EQ(sent.parts[0], 1);
    // AK47: 27 damage, full within 90 m; a head takes 1.5 times: 40 x [0.93, 1.07].
    EXPECT_GE(sent.damages[0], 37);
    EXPECT_LE(sent.damages[0], 42);
    EXPECT_EQ(annShooter.GetCurrentAmmo(), 29);
    EXPECT_EQ(annShooter.ammoTxt->text, "<color=white>29</color>/30");
    EXPECT_EQ(benOnAnn.GetComponent<Health>()->currentHealth, benOnAnn.GetComponent<Health>()->maxHealth - sent.damages[0]);
    Frames(3);
    ben.World().MakeCurrent();
    Health& benHealth = *benShooter.GetComponent<Health>();
    EXPECT_EQ(benHealth.currentHealth, benHealth.maxHealth - sent.damages[0]) << "applied on Ben's own copy";

    // The switch delay and the fire rate refuse shots in between.
    ann.World().MakeCurrent();
    annShooter.Shoot(1);
    EXPECT_EQ(sent.damages.size(), 2u) << "Shoot itself does not check the fire rate";
    annShooter.SetWeapon(1, false);
    annShooter.Shoot(1);
    EXPECT_EQ(sent.damages.size(), 2u) << "no shot before the drawing delay passed";
}

TEST_F(ShooterFixture, DamageFallsOffWithDistanceAndHitPart) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Host(ann);
    Join(ben);
    Shooter& annShooter = Mine(ann);
    Shooter& benShooter = Mine(ben);
    Shooter& benOnAnn = CopyOn(ann, benShooter);
    SentShots sent;
    sent.Listen(annShooter);
    ann.World().MakeCurrent();
    Child(benOnAnn.gameObject(), "Pack", kPackAt).AddComponent<engine::SphereCollider>().radius = kPackRadius;

    struct Row {
        float distance;
        Vector3 at;
        float radius;
        int low, high, part;
    };
    // Damage 18, full up to 90 m, none at 2000 m: a head doubles to 27 and halves at
    // 1045 m, legs halve to 9; the pack takes the shot but counts no distance.
    const Row rows[] = {{90, kHeadAt, kHeadRadius, 25, 28, 1},   {1045, kHeadAt, kHeadRadius, 12, 14, 1},
                        {2000, kHeadAt, kHeadRadius, 0, 0, 1},   {3000, kHeadAt, kHeadRadius, 0, 0, 1},
                        {5, kBelly, kBodyRadius, 16, 19, 0},     {40, kHeadAt, kHeadRadius, 25, 28, 1},
                        {40, kShins, kLegsRadius, 8, 9, 2},      {40, kPackAt, kPackRadius, 0, 0, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.distance << " m, part " << row.part);
        annShooter.currentDamage = 18;
        annShooter.currentRange = 9999;
        annShooter.currentLocalWeapon->minDistance = 90;
        annShooter.currentLocalWeapon->maxDistance = 2000;
        annShooter.changeWeaponTimer = 0;
        LineUp(annShooter, benOnAnn, row.distance, row.at, row.radius);
        size_t before = sent.damages.size();
        annShooter.Shoot(1);
        ASSERT_EQ(sent.damages.size(), before + 1);
        EXPECT_EQ(sent.targets.back(), ViewOf(benOnAnn));
        EXPECT_GE(sent.damages.back(), row.low);
        EXPECT_LE(sent.damages.back(), row.high);
        EXPECT_EQ(sent.parts.back(), row.part);
    }

    // A miss is still sent, for the tracer: no target, no damage.
    annShooter.transform().SetRotation(engine::Quaternion::Euler({0, 180, 0}));
    annShooter.Shoot(1);
    EXPECT_EQ(sent.targets.back(), -1);
    EXPECT_EQ(sent.damages.back(), 0);
    EXPECT_EQ(sent.parts.back(), -1);

    // A fall-off of no length (a rocket launcher's 2000 to 2000) gives whole numbers, never NaN.
    EXPECT_FLOAT_EQ(Shooter::CalculateDamageByDistance(5, 2000, 2000, 120), 120);
    EXPECT_FLOAT_EQ(Shooter::CalculateDamageByDistance(2500, 2000, 2000, 120), 0);
}

TEST_F(ShooterFixture, TeammatesAndSpawnProtectedPlayersTakeNoDamage) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Host(ann);
    Join(ben);
    Shooter& annShooter = Mine(ann);
    Shooter& benShooter = Mine(ben);
    Shooter& benOnAnn = CopyOn(ann, benShooter);
    SentShots sent;
    sent.Listen(annShooter);
    ann.World().MakeCurrent();
    LineUp(annShooter, benOnAnn, 10, kHeadAt, kHeadRadius);
    annShooter.changeWeaponTimer = 0;
    annShooter.Shoot(1);
    ASSERT_EQ(sent.damages.size(), 1u);
    EXPECT_GT(sent.damages[0], 0);
    EXPECT_EQ(benOnAnn.GetComponent<Health>()->currentHealth, benOnAnn.GetComponent<Health>()->maxHealth)
        << "Ben is still spawn protected";
    EXPECT_EQ(annShooter.generalTipTxt->text, "Spawn protected!");

    Seconds(4);
    ann.World().MakeCurrent();
    annShooter.teamMember->thisTeamCode = 1;
    benOnAnn.GetComponent<TeamMember>()->thisTeamCode = 1;
    annShooter.Shoot(1);
    EXPECT_EQ(sent.targets.back(), -1) << "a teammate is no target";
}

TEST_F(ShooterFixture, ShotgunPelletsAddUpOnTheirTarget) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Host(ann);
    Join(ben);
    Shooter& annShooter = Mine(ann);
    Shooter& benOnAnn = CopyOn(ann, Mine(ben));
    SentShots sent;
    sent.Listen(annShooter);
    ann.World().MakeCurrent();
    annShooter.GiveWeapon(0, 18, -1); // XM1014, 8 pellets
    ASSERT_EQ(annShooter.GetCurrentAmmo(), 7);
    annShooter.currentDamage = 80;
    annShooter.changeWeaponTimer = 0;
    Child(benOnAnn.gameObject(), "Pack", kPackAt).AddComponent<engine::SphereCollider>().radius = kPackRadius;

    struct Row {
        Vector3 at;
        float radius;
        int low, high, part;
    };
    // Eight pellets of 10 at close range: each a body hit on the belly; on the
    // pack, a collider that is no hit part, only the centre pellet scores, its
    // distance taken from the others.
    const Row rows[] = {{kBelly, kBodyRadius, 74, 85, 0}, {kPackAt, kPackRadius, 9, 10, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.part);
        LineUp(annShooter, benOnAnn, 3, row.at, row.radius);
        const size_t before = sent.damages.size();
        annShooter.Shoot(1);
        ASSERT_EQ(sent.damages.size(), before + 1);
        EXPECT_GE(sent.damages.back(), row.low);
        EXPECT_LE(sent.damages.back(), row.high);
        EXPECT_EQ(sent.targets.back(), benOnAnn.GetComponent<NetworkView>()->ViewID());
        EXPECT_EQ(sent.parts.back(), row.part);
    }
}

TEST_F(ShooterFixture, ReloadsTakeTheWeaponsTimeAndASwitchCutsThemShort) {
    GamePlayer& ann = Add("ann");
    Host(ann);
    Frames(5);
    Shooter& s = Mine(ann);

    struct Row {
        int weapon, ammo;
        float seconds; // -1: no reload
    };
    // AK47 2.5 s; Nova 0.4 s plus 0.45 s for each of the 3 missing shells;
    // XM1014 with 7 additions and all 7 missing; the knife is unlimited.
    const Row rows[] = {{4, 29, 2.5f}, {17, 5, 1.75f}, {18, 0, 0.4f + 7 * 0.45f}, {2, -1, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.weapon);
        ann.World().MakeCurrent();
        s.GiveWeapon(0, row.weapon, row.ammo);
        const int capacity = s.localMaxWeaponAmmos[0];
        s.currentReload = s.StartCoroutine(s.IenuReload(s.currentReloadTime));
        if (row.seconds < 0) {
            EXPECT_FALSE(s.isReloading) << "an unlimited magazine never reloads";
            continue;
        }
        EXPECT_TRUE(s.isReloading);
        Seconds(row.seconds - 0.1f);
        EXPECT_TRUE(s.isReloading);
        EXPECT_EQ(s.GetCurrentAmmo(), row.ammo);
        Seconds(0.2f);
        EXPECT_FALSE(s.isReloading);
        EXPECT_EQ(s.GetCurrentAmmo(), capacity);
    }

    // An empty magazine reloads instead of firing; switching away ends it unfilled.
    ann.World().MakeCurrent();
    s.GiveWeapon(0, 4, 0);
    s.changeWeaponTimer = 0;
    s.Shoot(1);
    EXPECT_TRUE(s.isReloading);
    s.SetWeapon(1, false);
    EXPECT_FALSE(s.isReloading);
    Seconds(3);
    EXPECT_EQ(s.localWeaponAmmos[0], 0);
    EXPECT_EQ(s.GetCurrentAmmo(), 12) << "the USP is untouched";
}

TEST_F(ShooterFixture, LoadoutChangesKeepSlotsAndMagazinesTogether) {
    GamePlayer& ann = Add("ann");
    ann.World().MakeCurrent();
    Shooter::selectedWeaponIndexes() = {-1, 8, 3, -1, -1};
    Host(ann);
    Frames(5);
    Shooter& s = Mine(ann);
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 1) << "slot 0 empty: the player wakes on slot 1";
    EXPECT_EQ(s.GetCurrentAmmo(), 13);

    // Two grenades: key 4 alternates between slots 3 and 4.
    s.GiveWeapon(3, 34, -1);
    s.GiveWeapon(4, 32, -1);
    s.SetWeapon(3, false);
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 3);
    s.SetWeapon(3, false);
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 4);
    s.SetWeapon(3, false);
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 3);

    // A thrown grenade's slot is spent at once: drawn again it neither throws nor reloads.
    SentShots sent;
    sent.Listen(s);
    s.changeWeaponTimer = 0;
    s.Shoot(1);
    ASSERT_EQ(sent.damages.size(), 1u);
    EXPECT_EQ(s.localWeaponAmmos[3], 0);
    EXPECT_EQ(s.localMaxWeaponAmmos[3], 0);
    s.SetWeapon(1, false);
    s.SetWeapon(3, false);
    s.changeWeaponTimer = 0;
    s.Shoot(1);
    EXPECT_EQ(sent.damages.size(), 1u);
    EXPECT_FALSE(s.isReloading);

    // The thrown grenade's slot is refilled from slot 4.
    s.RemoveWeapon(3);
    EXPECT_EQ(Shooter::selectedWeaponIndexes(), (std::array<int, 5>{-1, 8, 3, 32, -1}));
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 1);

    // Slots beyond the loadout and weapons outside the catalogue are refused.
    s.GiveWeapon(7, 4, -1);
    s.GiveWeapon(0, 9999, -1);
    EXPECT_EQ(Shooter::selectedWeaponIndexes(), (std::array<int, 5>{-1, 8, 3, 32, -1}));
    s.SetWeapon(0, true);
    s.SetWeapon(-1, true);
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 1) << "empty and negative slots are refused";

    // A bomb round: the planter carries the bomb in slot 2 and starts on slot 1.
    int me = s.GetComponent<NetworkView>()->OwnerActorNr();
    s.NewVozaDaruziRoundStarted(nullptr, me, 2);
    EXPECT_EQ(Shooter::selectedWeaponIndexes(), (std::array<int, 5>{-1, 11, 31, -1, -1}));
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 1);
    s.NewVozaDaruziRoundStarted(nullptr, me + 1, 1);
    EXPECT_EQ(Shooter::selectedWeaponIndexes(), (std::array<int, 5>{-1, 8, 3, -1, -1}));
    s.SetBomb(true, false);
    EXPECT_EQ(Shooter::selectedWeaponIndexes()[2], 31);
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 2);
    s.SetBomb(false, false);
    EXPECT_EQ(Shooter::selectedWeaponIndexes()[2], 3);
}

TEST(ShooterLoadout, AClassChosenOutsideAMatchIsTheLoadoutThePlayerFightsWith) {
    engine::World world;
    world.MakeCurrent();
    auto& carrier = world.CreateGameObject("WeaponCarrier").AddComponent<WeaponCarrier>();
    auto catalogue = CatalogueLoader::LoadDefault();
    ASSERT_TRUE(catalogue) << catalogue.error;
    carrier.data = *catalogue.value;
    carrier.SetClass(7);
    const auto& selected = Shooter::selectedWeaponIndexes();
    EXPECT_EQ(std::vector<int>(selected.begin(), selected.end()), carrier.data->classes[7]->finalWeaponIndexes());
}

TEST_F(ShooterFixture, ABurstWeaponFiresThreeShotsPerPullUntilTheMagazineRunsOut) {
    GamePlayer& ann = Add("ann");
    Host(ann);
    Frames(5);
    Shooter& s = Mine(ann);
    SentShots sent;
    sent.Listen(s);
    s.GiveWeapon(0, 14, -1); // Famas, 25 rounds
    s.changeWeaponTimer = 0;
    s.Shoot(1);
    Seconds(0.5f);
    EXPECT_EQ(sent.damages.size(), 3u);
    EXPECT_EQ(s.GetCurrentAmmo(), 22);

    s.GiveWeapon(0, 14, 2);
    s.changeWeaponTimer = 0;
    s.Shoot(1);
    Seconds(0.5f);
    EXPECT_EQ(sent.damages.size(), 5u) << "the empty magazine ends the burst";
    EXPECT_TRUE(s.isReloading);
}

} // namespace
} // namespace zarn
