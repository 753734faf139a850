/*
 * Drives the weapon family end to end and checks the effects a player would notice: tracers,
 * marks, sounds, animator states, ammo text and room messages. The single-client tests build a
 * weapon on a bench, fire or reload it, step simulated time by known amounts and read the results
 * from the world, its log and its audio sources. The two-client tests act on one client and then
 * look for the outcome on both. Several globals are reached through the current world, so the
 * multi-client code makes the right world current again after time has run. Most timing checks
 * sample just before and just after the moment of interest.
 */
#include "combat/Weapon.h"

#include "app/AuthoredContent.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponRecord.h"
#include "combat/AimableWeapon.h"
#include "combat/Bomb.h"
#include "combat/BurstWeapon.h"
#include "combat/Flamethrower.h"
#include "combat/Grenade.h"
#include "combat/Knife.h"
#include "combat/Minigun.h"
#include "combat/RocketLauncher.h"
#include "combat/Shooter.h"
#include "combat/Shotgun.h"
#include "combat/Sniper.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/MeshRenderer.h"
#include "engine/PlayerPrefs.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/WebRequestRouter.h"
#include "engine/WebResponse.h"
#include "engine/World.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/NetworkView.h"
#include "shell/ObjectPool.h"
#include "shell/TextureLoader.h"
#include "support/GameClients.h"
#include "support/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zarn {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Equality within a millimetre, so rounding in normalised directions and transforms does not fail
// a test.
bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-3f; }

// One client with the tracer and impact templates, a clock past its first
// second and a weapon bench to build weapons on.
struct WeaponBench : ::testing::Test {
    // Declared before the harness that is given this world, and so destroyed after it, since
    // members are torn down in reverse order.
    engine::World world;
    test::Harness harness;

    void SetUp() override {
        world.MakeCurrent();
        harness.Add(world);
        // The builders add nothing, so a spawned copy can be told apart only by its name, such as
        // "Tracer(Clone)", which is what Named() looks for.
        engine::TemplateRegistry::Current().Register("Tracer", [](engine::GameObject&) {});
        engine::TemplateRegistry::Current().Register("Impact", [](engine::GameObject&) {});
        engine::TemplateRegistry::Current().Register("Rocket", [](engine::GameObject&) {});
        harness.RunFor(1);
    }

    // A weapon at the origin with its muzzle 1 m ahead, a shot source, a reload
    // source and an animator.
    template <class T>
    T& Make(const std::string& name = "AK47") {
        // A new object is made on each call, so loops that call this get a weapon with no shots,
        // sounds or reload left from the previous case. The name matters: it appears in the log
        // warning, and knives and shotguns behave differently by it.
        engine::GameObject& object = world.CreateGameObject(name);
        engine::GameObject& muzzle = world.CreateGameObject("Muzzle");
        muzzle.transform().SetParent(&object.transform());
        // Tests measure distances from this point and not from the weapon: a target at z = 11 is
        // 10 m away.
        muzzle.transform().SetLocalPosition({0, 0, 1});
        auto& shot = object.AddComponent<engine::AudioSource>();
        auto& reload = object.AddComponent<engine::AudioSource>();
        // Otherwise a source could play by itself and upset the play counts, which are meant to
        // count only what the weapon starts.
        shot.playOnAwake = reload.playOnAwake = false;
        object.AddComponent<engine::Animator>();
        T& weapon = object.AddComponent<T>();
        // The references are filled in after the component is added but before the first frame
        // runs, so per-frame code meets a fully wired weapon.
        weapon.bulletSpawnPoint = &muzzle.transform();
        weapon.audioSource = &shot;
        weapon.reloadSource = &reload;
        weapon.bulletPrefab = "Tracer";
        weapon.bulletImpactPrefab = "Impact";
        harness.StepFrames(1);
        return weapon;
    }

    // Targets and normals are parallel lists. Leaving the normals out gives each target a zero
    // normal, which stands for a shot that hit nothing solid, so tests that do not care about
    // marks get none.
    static void Fire(Weapon& weapon, std::vector<Vector3> at, std::vector<Vector3> normals = {},
                     Vector3 forward = {0, 0, 1}) {
        if (normals.empty()) normals.assign(at.size(), Vector3::zero());
        weapon.Shoot(at, normals, forward, true, true);
    }

    // Inactive objects are skipped, so copies that were switched off do not count as visible. The
    // pointers are borrowed from the world and should be used before time runs on.
    std::vector<engine::GameObject*> Named(const std::string& name) {
        std::vector<engine::GameObject*> out;
        for (auto& o : world.Objects())
            if (o->name() == name && o->activeSelf()) out.push_back(o.get());
        return out;
    }

    // Counts exact matches over everything still in the log, so a caller that needs a fresh count
    // clears the log first or compares two counts.
    int Logged(engine::LogLevel level, const std::string& message) {
        const auto& entries = world.log().Entries();
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const engine::LogEntry& e) {
            return e.level == level && e.message == message;
        }));
    }

    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = name;
        clip->length = 0.1f;
        return clip;
    }
};

TEST_F(WeaponBench, ShotsComeNoCloserThanTwoThirdsOfTheirInterval) {
    // The gaps follow from default rates of 5 and 10 shots a second: 1 / (5 x 1.5) is about 0.133
    // s and 1 / (10 x 1.5) about 0.067 s.
    struct Case {
        bool burst;
        float gap; // 1 / (rate x 1.5)
    } cases[] = {{false, 1 / 7.5f}, {true, 1 / 15.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.burst ? "burst" : "automatic");
        // Both cases use the name AK47, so the first one's warning would otherwise be counted
        // again in the second.
        world.log().Clear();
        Weapon& weapon = c.burst ? static_cast<Weapon&>(Make<BurstWeapon>()) : Make<Weapon>();
        Fire(weapon, {{0, 0, 10}});
        const float first = weapon.LastShootTime();
        EXPECT_EQ(weapon.audioSource->playCount(), 1);

        // At 0.8 of the gap the shot must be refused: no sound, one warning, and the time of the
        // last shot left as it was.
        harness.StepFrames(1, c.gap * 0.8f);
        Fire(weapon, {{0, 0, 10}});
        EXPECT_EQ(weapon.LastShootTime(), first);
        EXPECT_EQ(weapon.audioSource->playCount(), 1);
        EXPECT_EQ(Logged(engine::LogLevel::Warning, "(AK47) - Shoot() was called too soon! Weapon will not shoot."), 1);

        // Now 1.1 gaps have passed since the first shot but only 0.3 since the refused one. The
        // shot goes through only because a refusal does not restart the wait.
        harness.StepFrames(1, c.gap * 0.3f);
        Fire(weapon, {{0, 0, 10}});
        EXPECT_GT(weapon.LastShootTime(), first);
        EXPECT_EQ(weapon.audioSource->playCount(), 2);
    }
}

TEST_F(WeaponBench, TracersFlyToTheirTargetOrAlongTheViewWhenTheTargetIsBehind) {
    Weapon& weapon = Make<Weapon>();
    // From the muzzle at z = 1 the first target is 10 m ahead and the second lies 6 m behind.
    Fire(weapon, {{0, 0, 11}, {0, 0, -5}});

    ASSERT_EQ(weapon.LastTracers().size(), 2u);
    const auto& ahead = weapon.LastTracers()[0];
    EXPECT_NEAR(ahead.lifeDistance, 10, 1e-4);
    EXPECT_TRUE(Near(ahead.moveDir, {0, 0, 1}));
    EXPECT_TRUE(Near(ahead.tracer->transform().position(), {0, 0, 1}));
    // The target behind is not flown to. The tracer takes the forward direction passed to Shoot
    // and lives for 1 m, so it never runs back through the shooter.
    const auto& behind = weapon.LastTracers()[1];
    EXPECT_NEAR(behind.lifeDistance, 1, 1e-4);
    EXPECT_TRUE(Near(behind.moveDir, {0, 0, 1}));
    EXPECT_EQ(Named("Tracer(Clone)").size(), 2u);
}

TEST_F(WeaponBench, ImpactMarksGoOnlyWhereSomethingSolidWasHitAndBulletHolesAreOn) {
    Weapon& weapon = Make<Weapon>();
    // The first normal is deliberately not of unit length: the mark must still face along the unit
    // direction, and it sits 0.04 m off the surface. The second target has a zero normal and gets
    // no mark.
    Fire(weapon, {{0, 0, 10}, {3, 0, 10}}, {{0, 2, 0}, Vector3::zero()});
    auto marks = Named("Impact(Clone)");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_TRUE(Near(marks[0]->transform().position(), {0, 0.04f, 10}));
    EXPECT_TRUE(Near(marks[0]->transform().forward(), {0, 1, 0}));

    world.prefs().SetInt("bulletHoles", 0);
    // Half a second is well past the minimum gap between shots, so the preference is what keeps
    // the mark away and not a refused shot. The count stays at 1 because the earlier mark is still
    // there.
    harness.RunFor(0.5f);
    Fire(weapon, {{0, 0, 10}}, {{0, 1, 0}});
    EXPECT_EQ(Named("Impact(Clone)").size(), 1u);

    world.prefs().SetInt("bulletHoles", 1);
    Knife& knife = Make<Knife>("Bayonet");
    // A knife takes its mark from this field of its own; the bench fills in only the bullet one.
    knife.impactPrefab = "Impact";
    Fire(knife, {{0, 0, 2}}, {Vector3::zero()});
    EXPECT_EQ(Named("Impact(Clone)").size(), 1u) << "a knife in the air leaves no mark";
    // Follows the previous stab with no time in between, which works because knives have no
    // minimum gap.
    Fire(knife, {{0, 0, 2}}, {{0, 0, -1}});
    EXPECT_EQ(Named("Impact(Clone)").size(), 2u);
}

TEST_F(WeaponBench, ARocketIsANewObjectEveryShotAndLeavesNoMark) {
    RocketLauncher& launcher = Make<RocketLauncher>();
    launcher.bulletPrefab = "Rocket";
    launcher.bulletIsRocket = true;
    // The normal is non-zero, so an ordinary bullet would leave a mark here. The rocket flag is
    // what suppresses it.
    Fire(launcher, {{0, 0, 10}}, {{0, 1, 0}});
    EXPECT_EQ(Named("Rocket(Clone)").size(), 1u);
    EXPECT_TRUE(Named("Impact(Clone)").empty());
    const auto& pools = PoolManager::objectPools();
    // Rockets bypass the pool: no pool is ever opened under their template name, so one rocket's
    // state cannot leak into the next.
    EXPECT_TRUE(std::none_of(pools.begin(), pools.end(), [](const PooledObjectInfo& p) { return p.lookupString == "Rocket"; }));
}

TEST_F(WeaponBench, AftersmokeNeedsARowLongerThanAThirdOfTheMagazine) {
    Weapon& weapon = Make<Weapon>();
    weapon.maxAmmo = 30;
    weapon.aftersmokeParticleFx = std::make_shared<Weapon::ParticleFx>();
    // Shots 0.25 s apart belong to one row. The first shot of a row counts as 0, so ten shots
    // leave the counter at 9, just short of a third of 30.
    for (int shot = 1; shot <= 10; ++shot) {
        Fire(weapon, {{0, 0, 10}});
        harness.StepFrames(1, 0.25f);
    }
    EXPECT_EQ(weapon.BulletCountRow(), 9);
    EXPECT_FALSE(weapon.aftersmokeParticleFx->isPlaying);

    // The eleventh shot is the first to bring smoke. It is looked for a quarter of a second later,
    // once the firing has paused.
    Fire(weapon, {{0, 0, 10}});
    harness.RunFor(0.25f);
    EXPECT_TRUE(weapon.aftersmokeParticleFx->isPlaying);

    // With the 0.25 s above, this makes a pause of 1.25 s, long enough to end the row, so the next
    // shot counts from 0 again.
    harness.RunFor(1);
    Fire(weapon, {{0, 0, 10}});
    EXPECT_EQ(weapon.BulletCountRow(), 0) << "a pause starts a new row";
    EXPECT_FALSE(weapon.aftersmokeParticleFx->isPlaying);
}

TEST_F(WeaponBench, TheCatalogueRecordPicksTheFamilyMemberAndItsStats) {
    using Family = WeaponRecord::Family;
    // One holder receives every weapon in this test. That works because AddFromRecord returns the
    // component it has just added, so no lookup by type is needed.
    engine::GameObject& holder = world.CreateGameObject("Holder");

    WeaponRecord burst;
    burst.family = Family::BurstWeapon;
    burst.bulletBurstFireRate = 12;
    burst.fireRate = 3;
    burst.crosshairStyle = WeaponRecord::CrosshairStyle::Circular;
    // The cast gives null if the record's family produced another type, which the assertion
    // catches before the fields are read.
    auto* b = dynamic_cast<BurstWeapon*>(&Weapon::AddFromRecord(holder, burst));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->bulletBurstFireRate, 12);
    EXPECT_EQ(b->fireRate, 3);
    // The weapon keeps the style as a plain number, and Circular must arrive as 2.
    EXPECT_EQ(b->crosshairStyle, 2);

    WeaponRecord sniper;
    sniper.family = Family::Sniper;
    sniper.allowAimBetweenShots = true;
    sniper.weaponType = WeaponRecord::WeaponType::Rifle;
    auto* s = dynamic_cast<Sniper*>(&Weapon::AddFromRecord(holder, sniper));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->allowAimBetweenShots);
    // Code that looks for AimableWeapon will therefore not find snipers and has to handle them
    // separately.
    EXPECT_EQ(dynamic_cast<AimableWeapon*>(s), nullptr) << "a sniper follows its own aiming rules";

    WeaponRecord grenade;
    grenade.family = Family::Grenade;
    grenade.weaponType = WeaponRecord::WeaponType::Grenade;
    grenade.grenadeType = WeaponRecord::GrenadeType::Molotov;
    auto* g = dynamic_cast<Grenade*>(&Weapon::AddFromRecord(holder, grenade));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->grenadeType, WeaponRecord::GrenadeType::Molotov);
    EXPECT_EQ(g->weaponType, Weapon::WeaponType::Grenade);

    WeaponRecord launcher;
    launcher.family = Family::RocketLauncher;
    // The record sets nothing but the family, so the family alone must turn the rocket flag on.
    EXPECT_TRUE(Weapon::AddFromRecord(holder, launcher).bulletIsRocket);
}

TEST_F(WeaponBench, AMagazineOfZeroOrLessIsUnlimited) {
    struct Case {
        // The boundary lies between 1 and 0: a magazine of one round is still limited. The text
        // shows the given count as it is, so 7 appears even when the magazine holds 1.
        int maxAmmo;
        bool unlimited;
        std::string shown;
    } cases[] = {{30, false, "7"}, {1, false, "7"}, {0, true, "UNLIMITED"}, {-1, true, "UNLIMITED"}};
    engine::GameObject& holder = world.CreateGameObject("Holder");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxAmmo);
        WeaponRecord record;
        record.maxAmmo = c.maxAmmo;
        Weapon& weapon = Weapon::AddFromRecord(holder, record);
        EXPECT_EQ(weapon.HasUnlimitedAmmo(), c.unlimited);
        EXPECT_EQ(weapon.AmmoText(7), c.shown);
    }
}

TEST_F(WeaponBench, AnUnlimitedLauncherShowsItsNextRocketInTheTube) {
    engine::GameObject& player = world.CreateGameObject("Player");
    Shooter& shooter = player.AddComponent<Shooter>();
    for (int maxAmmo : {0, 1}) {
        SCOPED_TRACE(maxAmmo);
        engine::GameObject& object = world.CreateGameObject("RPG");
        engine::GameObject& tube = world.CreateGameObject("TubeRocket");
        // Starts hidden, so seeing it active afterwards proves that the launcher's own frame
        // update switched it on.
        tube.SetActive(false);
        auto& launcher = object.AddComponent<RocketLauncher>();
        launcher.maxAmmo = maxAmmo;
        launcher.myShooter = &shooter;
        launcher.tempRocket = &tube;
        harness.StepFrames(1);
        // The controller reads an empty magazine here: only the unlimited one shows.
        EXPECT_EQ(tube.activeSelf(), maxAmmo == 0);
    }
}

TEST_F(WeaponBench, ReloadSoundsFollowTheirStepsFlatForTheOwnerAndNearForOthers) {
    for (bool local : {true, false}) {
        SCOPED_TRACE(local ? "first-person" : "third-person");
        Weapon& weapon = Make<Weapon>();
        weapon.isLocal = local;
        // The second entry of each step is its volume, checked below as 0.7 for "in". The 0.5 does
        // not delay its own step: "out" is already heard by 0.25 s.
        weapon.reloadSequences = {{Clip("out"), 1, 1, 0, 0.5f, false}, {Clip("in"), 0.7f, 1, 0, 0.5f, false}};
        engine::AudioSource& source = *weapon.reloadSource;
        weapon.Reload(10);
        EXPECT_TRUE(weapon.isReloading);
        EXPECT_EQ(weapon.animator()->GetCurrentStateName(), "Reload");

        // The samples fall at 0.15, 0.25 and 0.75 s after the reload begins: silence, then "out",
        // then "in". Moving a step's timing across one of these points breaks the test.
        harness.RunFor(0.15f);
        EXPECT_EQ(source.playCount(), 0);
        harness.RunFor(0.1f);
        // Fatal on failure, because the next line dereferences the clip that playing is expected
        // to have set.
        ASSERT_EQ(source.playCount(), 1);
        EXPECT_EQ(source.clip->name, "out");
        // A blend of 0 plays flat in the owner's ears. Other players hear a fully positional sound
        // that reaches 50 m.
        EXPECT_EQ(source.spatialBlend, local ? 0.f : 1.f);
        EXPECT_EQ(source.maxDistance, local ? 500.f : 50.f);
        harness.RunFor(0.5f);
        ASSERT_EQ(source.playCount(), 2);
        EXPECT_EQ(source.clip->name, "in");
        EXPECT_FLOAT_EQ(source.volume, 0.7f);

        weapon.EndReload();
        EXPECT_FALSE(weapon.isReloading);
    }
}

TEST_F(WeaponBench, AThrownAwayWeaponKeepsOnlyItsLastingSoundsAndGoesAfterThreeSeconds) {
    Weapon& weapon = Make<Weapon>();
    engine::GameObject& holder = world.CreateGameObject("Holder");
    weapon.transform().SetParent(&holder.transform());
    // The last flag marks a step that outlives the weapon's being thrown away: true for "bolt",
    // false for "mag".
    weapon.reloadSequences = {{Clip("mag"), 1, 1, 0, 0.5f, false}, {Clip("bolt"), 1, 1, 0, 0.5f, true}};
    // These references turn false once their object is destroyed, so they can still be tested when
    // a plain pointer would dangle.
    engine::Ref<engine::GameObject> object(weapon.gameObject());
    engine::Ref<engine::GameObject> muzzle(weapon.bulletSpawnPoint->gameObject());
    engine::AudioSource& source = *weapon.reloadSource;

    weapon.Reload(5);
    // Called in the same frame as the reload, while both sounds are still to come, so the flag
    // alone decides which of them is heard.
    weapon.Die();
    harness.StepFrames(1);
    EXPECT_FALSE(muzzle);
    EXPECT_EQ(weapon.transform().parent(), nullptr);
    EXPECT_EQ(weapon.GetComponent<engine::Animator>(), nullptr);
    EXPECT_TRUE(weapon.IsDiePending());

    harness.RunFor(1);
    ASSERT_EQ(source.playCount(), 1);
    EXPECT_EQ(source.clip->name, "bolt");
    // Brings the total to just over 3.1 s. The weapon and its source are gone by now, so only the
    // guarded reference may be used.
    harness.RunFor(2.1f);
    EXPECT_FALSE(object);
}

TEST_F(WeaponBench, SkinsAskForTheirTextureAndDressEveryRenderer) {
    Weapon& weapon = Make<Weapon>();
    // A name of nothing but spaces counts as no name and falls back to the error texture instead
    // of producing a broken path.
    weapon.SetSkin(true, false, "  ");
    EXPECT_EQ(weapon.RequestedSkinTexture(), "weapon-skins/texture/error");
    weapon.SetSkin(true, false, "dragon");
    EXPECT_EQ(weapon.RequestedSkinTexture(), "weapon-skins/texture/dragon");

    auto texture = std::make_shared<engine::Texture2D>(64, 64);
    // Hands the texture over directly, as a finished download would, so the choice of material is
    // tested without any network.
    weapon.ApplySkinTexture(true, texture);
    EXPECT_EQ(weapon.AppliedSkinMaterial(), nullptr) << "no renderers, nothing to dress";

    weapon.weaponRenderers = {&world.CreateGameObject("Body"), &world.CreateGameObject("Stock")};
    weapon.firstRendererMaterial = "AK47_Mat";
    struct Case {
        bool standard;
        // The order of choice is: the standard shader if asked for, else the weapon's custom
        // material, else the material its first renderer came with. The first case has a custom
        // material too, to show that standard wins.
        std::string custom;
        std::string shader;
    } cases[] = {{true, "Skins", "Standard"}, {false, "Skins", "Skins"}, {false, "", "AK47_Mat"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        weapon.customMaterialForSkins = c.custom;
        weapon.ApplySkinTexture(c.standard, texture);
        ASSERT_NE(weapon.AppliedSkinMaterial(), nullptr);
        EXPECT_EQ(weapon.AppliedSkinMaterial()->shader, c.shader);
        EXPECT_EQ(weapon.AppliedSkinMaterial()->mainTexture, texture);
    }

    auto before = weapon.AppliedSkinMaterial();
    // Compared as a difference, so failures logged earlier in the test do not count.
    const int failedBefore = Logged(engine::LogLevel::Error, "Failed to load texture.");
    // A null texture means the download failed. It logs one error and leaves the weapon in the
    // skin it already wears.
    weapon.ApplySkinTexture(true, nullptr);
    EXPECT_EQ(Logged(engine::LogLevel::Error, "Failed to load texture.") - failedBefore, 1);
    EXPECT_EQ(weapon.AppliedSkinMaterial(), before);
}

TEST_F(WeaponBench, ASkinIsFetchedFromTheContentHostAndDressesEveryRenderer) {
    std::vector<std::string> asked;
    // The first bytes of a 64 x 64 PNG, which is all a picture needs here.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x40", 24);
    png += std::string(5, '\0');
    // The handler holds the request list and the picture by reference, so both must outlive every
    // frame in which a request can be answered. Any path other than the dragon texture gets a 404.
    engine::WebRequestRouter::Current().Register(TextureLoader::CONTENT_HOST, [&](const engine::WebRequestMessage& r) {
        asked.push_back(r.url);
        if (r.url.find("/weapon-skins/texture/dragon") == std::string::npos) return engine::WebResponse{404, {}, ""};
        return engine::WebResponse{200, {}, png};
    });
    world.CreateGameObject("Loader").AddComponent<TextureLoader>();
    harness.StepFrames(1);

    Weapon& weapon = Make<Weapon>();
    engine::GameObject& body = world.CreateGameObject("Body");
    auto& bodyRenderer = body.AddComponent<engine::MeshRenderer>();
    engine::GameObject& stock = world.CreateGameObject("Stock");
    auto& stockRenderer = stock.AddComponent<engine::SkinnedMeshRenderer>();
    weapon.weaponRenderers = {&body, &stock};
    weapon.SetSkin(true, true, "dragon");
    harness.StepFrames(5);
    ASSERT_EQ(asked.size(), 1u);
    // The query part is cut off before comparing. With no question mark, find returns npos and the
    // whole address is kept.
    EXPECT_EQ(asked[0].substr(0, asked[0].find('?')), "https://content.zarn.io/content/stream/weapon-skins/texture/dragon.png");
    ASSERT_NE(weapon.AppliedSkinMaterial(), nullptr);
    ASSERT_NE(weapon.AppliedSkinMaterial()->mainTexture, nullptr);
    // A mesh and a skinned mesh are used together, so both renderer kinds must be dressed.
    EXPECT_EQ(bodyRenderer.material->mainTexture, weapon.AppliedSkinMaterial()->mainTexture);
    EXPECT_EQ(stockRenderer.material, bodyRenderer.material) << "every renderer takes the one material";
    EXPECT_EQ(bodyRenderer.material->shader, "Standard");

    // A weapon thrown away before its skin arrives is not touched.
    Weapon& gone = Make<Weapon>("M4");
    gone.SetSkin(true, true, "ghost");
    // Destroyed before any frame runs, so the request can only finish after the weapon is gone.
    // The zero below covers the whole test: neither this skin nor the dragon may log a failure.
    world.Destroy(gone.gameObject());
    harness.StepFrames(5);
    EXPECT_EQ(Logged(engine::LogLevel::Error, "Failed to load texture."), 0);
}

TEST_F(WeaponBench, TheFlameBurnsFromTheFirstShotUntilTheTriggerIsReleased) {
    Flamethrower& thrower = Make<Flamethrower>();
    thrower.flame = std::make_shared<Weapon::ParticleFx>();
    // The shot must unmute the source rather than play it, hence a muted start and a play count
    // that stays at 0.
    thrower.audioSource->mute = true;
    Fire(thrower, {{0, 0, 5}});
    EXPECT_TRUE(thrower.flame->isPlaying);
    EXPECT_FALSE(thrower.audioSource->mute);
    EXPECT_EQ(thrower.audioSource->playCount(), 0) << "the looping flame sound is never restarted";

    thrower.OnUserMouseUp();
    EXPECT_FALSE(thrower.flame->isPlaying);
    EXPECT_TRUE(thrower.audioSource->mute);
}

TEST_F(WeaponBench, TheMinigunSmokesThroughItsReloadButNotItsLastFifthOfASecond) {
    Minigun& minigun = Make<Minigun>();
    minigun.reloadSmoke = std::make_shared<Weapon::ParticleFx>();
    minigun.reloadTime = 3;
    minigun.Reload(0);
    EXPECT_TRUE(minigun.reloadSmoke->isPlaying);
    // With a 3 s reload the smoke should stop at 2.8 s. The checks at 2.75 and 2.85 s sit on
    // either side of that.
    harness.RunFor(2.75f);
    EXPECT_TRUE(minigun.reloadSmoke->isPlaying);
    harness.RunFor(0.1f);
    EXPECT_FALSE(minigun.reloadSmoke->isPlaying);
}

TEST_F(WeaponBench, KnivesStabWithoutAGuardAndSitForInspectionByTheirModel) {
    Knife& knife = Make<Knife>("Karambit Fade");
    // All twenty stabs happen at the same instant, where a gun would accept the first and refuse
    // the rest.
    for (int i = 0; i < 20; ++i) Fire(knife, {{0, 0, 2}});
    EXPECT_EQ(knife.audioSource->playCount(), 20) << "every swing sounds, however fast";
    const std::string state = knife.animator()->GetCurrentStateName();
    // Either stab animation is accepted, because the test does not control which one a swing
    // picks.
    EXPECT_TRUE(state == "Stab0" || state == "Stab1") << state;

    struct Case {
        const char* name;
        Vector3 place;
    } cases[] = {{"M9 Bayonet", {-2.06f, -0.31f, 0}},
                 {"Karambit", {-0.41f, -0.71f, 0}},
                 {"Butterfly Knife", {-2.87f, -0.53f, 0}},
                 {"Cleaver", {0, -1, 0}}};
    // One model is reused for all cases, so each call has to set the position outright; adding to
    // the previous one would fail from the second case on.
    engine::GameObject& model = world.CreateGameObject("Model");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Knife& k = Make<Knife>(c.name);
        k.CenterForInspect(model);
        EXPECT_TRUE(Near(model.transform().localPosition(), c.place));
    }
}

TEST_F(WeaponBench, AShotgunLoadsTheShellsItMissesWithItsModelsAnimation) {
    Shotgun& shotgun = Make<Shotgun>("xm1014 Storm");
    shotgun.maxAmmo = 8;
    // The missing rounds are divided by the rounds per shell and rounded up: 8 - 6 = 2 at 3 per
    // shell is 1, and 8 at 3 per shell is 3. A full magazine needs none. The last row guards
    // against dividing by zero: one missing round at 0 per shell still takes 1 shell.
    struct Shells {
        int have, perShell, shells;
    } shells[] = {{6, 1, 2}, {6, 3, 1}, {8, 1, 0}, {0, 3, 3}, {7, 0, 1}};
    for (const Shells& c : shells) {
        shotgun.reloadIncreament = c.perShell;
        EXPECT_EQ(shotgun.GetTotalReloads(c.have), c.shells) << c.have << " rounds, " << c.perShell << " per shell";
    }

    // Listed in pairs on either side of a change, 10 and 9, 6 and 5, 2 and 1, so a threshold moved
    // by one shows up. The fewer rounds are left, the more shells the state loads.
    struct Animation {
        int left;
        const char* state;
    } xm[] = {{10, "Reload1Shell"}, {9, "Reload2Shell"}, {6, "Reload3Shell"}, {5, "Reload4Shell"},
              {2, "Reload5Shell"}, {1, "Reload6Shell"}};
    for (const Animation& c : xm) {
        shotgun.Reload(c.left);
        EXPECT_EQ(shotgun.animator()->GetCurrentStateName(), c.state) << c.left;
    }
    // A name without the special model uses its own pair of states: 1 round left gives the longer
    // "Reload2", 3 left the plain "Reload".
    Shotgun& pump = Make<Shotgun>("Pump");
    pump.Reload(1);
    EXPECT_EQ(pump.animator()->GetCurrentStateName(), "Reload2");
    pump.Reload(3);
    EXPECT_EQ(pump.animator()->GetCurrentStateName(), "Reload");
}

TEST_F(WeaponBench, AShotgunReloadSoundsOncePerShellThenItsClosingSteps) {
    Shotgun& shotgun = Make<Shotgun>("Pump");
    shotgun.maxAmmo = 8;
    // Three times are given, but only 8 - 6 = 2 shells are missing, so the third must go unused.
    shotgun.bulletAddReloadTimes = {0.4f, 0.4f, 0.4f};
    shotgun.reloadSequences = {{Clip("shell"), 1, 1, 0, 0.1f, false}};
    shotgun.playOnEndOfReload = {{Clip("pump"), 1, 1, 0, 0.3f, false}};
    shotgun.Reload(6);
    harness.RunFor(1.5f);
    const auto& plays = shotgun.reloadSource->plays();
    // Two shell sounds and one closing pump. The shells are 0.4 s apart as set above, with 0.02 s
    // allowed for landing on a frame.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(shotgun.reloadSource->clip->name, "pump");
    EXPECT_NEAR(plays[1].time - plays[0].time, 0.4, 0.02);
}

TEST_F(WeaponBench, ASniperCannotScopeAgainUntilItCanFireAgain) {
    Sniper& sniper = Make<Sniper>();
    // One shot a second, so the scope should be locked for one second after a shot. It is tried at
    // 0, 0.9 and 1.1 s.
    sniper.fireRate = 1;
    sniper.Aim();
    EXPECT_TRUE(sniper.isAiming);
    Fire(sniper, {{0, 0, 50}});
    sniper.Aim();
    EXPECT_FALSE(sniper.isAiming) << "the shot drops the scope";
    harness.RunFor(0.9f);
    sniper.Aim();
    EXPECT_FALSE(sniper.isAiming);
    harness.RunFor(0.2f);
    sniper.Aim();
    EXPECT_TRUE(sniper.isAiming);
}

TEST_F(WeaponBench, AWeaponThatCannotAimMakesTheControllerSaySo) {
    Weapon& weapon = Make<Weapon>();
    weapon.Aim();
    // Exact equality holds because no frame runs between the request and the check, so the clock
    // has not moved.
    EXPECT_EQ(Shooter::lastRequestedAimWhenImpossible(), world.time().time);
    EXPECT_FALSE(weapon.isAiming);
}

// Ann and Ben in one free-for-all room, each with a spawned player.
struct ArmedPlayers : test::GameClientsFixture {
    // Borrowed pointers to players that the base fixture hands out by reference. They are null
    // until SetUp has run.
    test::GamePlayer* ann = nullptr;
    test::GamePlayer* ben = nullptr;

    void SetUp() override {
        std::vector<GameModePtr> modes{test::TestMode(0, "Free For All", 600)};
        ann = &Add("ann", modes, true);
        ben = &Add("ben", modes, true);
        HostAndJoin({ann, ben});
        Frames(5);
        ASSERT_NE(Mine(*ann), nullptr);
    }

    static engine::GameObject* Mine(test::GamePlayer& p) { return p.MyPlayer(); }
    // Searches one client's world only. Each client has its own copy of a thrown grenade, so the
    // same throw is looked up once per player.
    static std::vector<services::realtime::NetworkView*> Grenades(test::GamePlayer& p) {
        std::vector<services::realtime::NetworkView*> out;
        for (auto* view : p.World().FindObjectsOfType<services::realtime::NetworkView>())
            if (view->gameObject().name() == "WorldGrenade(Clone)") out.push_back(view);
        return out;
    }
    template <class T>
    static T& Hold(test::GamePlayer& p, const std::string& name) {
        // The world is made current before the component is created in it. No frame is run, so the
        // caller can still set fields before the component's first update.
        p.World().MakeCurrent();
        return p.World().CreateGameObject(name).AddComponent<T>();
    }
    bool Shows(test::GamePlayer& p, const std::string& message) {
        // Kept in a local so that begin and end come from the same list.
        auto shown = p.ShownErrors();
        return std::find(shown.begin(), shown.end(), message) != shown.end();
    }
};

TEST_F(ArmedPlayers, AGrenadeIsThrownOnceForEveryoneAndItsSlotEmptied) {
    // Each client builds its own copy of the grenade from its own registry, so the template has to
    // be known in both.
    for (auto* p : {ann, ben}) {
        p->World().MakeCurrent();
        engine::TemplateRegistry::Current().Register("WorldGrenade", [](engine::GameObject&) {});
    }
    ann->World().MakeCurrent();
    // An existing catalogue is kept. A new one gets a frame to start, after which ann's world is
    // made current again because the frames also run ben's client.
    if (!WeaponCarrier::instance()) {
        ann->World().CreateGameObject("WeaponCarrier").AddComponent<WeaponCarrier>().data =
            AuthoredContent::Catalogue(ann->World());
        Frames(1);
        ann->World().MakeCurrent();
    }
    ASSERT_NE(WeaponCarrier::instance(), nullptr);
    const auto& weapons = WeaponCarrier::instance()->data->allWeapons;
    auto record = std::find_if(weapons.begin(), weapons.end(),
                               [](const auto& w) { return w->family == WeaponRecord::Family::Grenade; });
    ASSERT_NE(record, weapons.end());
    const int index = static_cast<int>(record - weapons.begin());
    // Slot 3 is pointed at the grenade and made the held slot, so the throw has something to
    // empty. The same index must travel with the grenade as its third data value.
    Shooter::selectedWeaponIndexes()[3] = index;
    Shooter::currentLocalWeaponIndex() = 3;

    Grenade& grenade = Hold<Grenade>(*ann, (*record)->name);
    Weapon::Configure(grenade, **record);
    // Set after Configure, so the type and skin checked below are these, whatever the catalogue
    // record held.
    grenade.grenadeType = WeaponRecord::GrenadeType::Smoke;
    grenade.defaultSkinName = "olive";
    grenade.Shoot({}, {}, {0, 0, 1}, true, true);
    Seconds(0.3f);
    // Seconds() advances both clients, so ann's world has to be current again before her second
    // press, which must not throw another grenade.
    ann->World().MakeCurrent();
    grenade.Shoot({}, {}, {0, 0, 1}, true, true);
    Seconds(2);

    for (auto* p : {ann, ben}) {
        SCOPED_TRACE(p->World().name());
        auto thrown = Grenades(*p);
        ASSERT_EQ(thrown.size(), 1u) << "a second press throws nothing more";
        const auto& data = thrown[0]->InstantiationData();
        // The data sent with the grenade is positional: a vector, the grenade type, the catalogue
        // index and the skin name. Changing the order breaks the clients that read it.
        ASSERT_EQ(data.size(), 4u);
        EXPECT_NE(data[0].If<Vector3>(), nullptr);
        EXPECT_EQ(data[1].AsInt(), static_cast<int>(WeaponRecord::GrenadeType::Smoke));
        EXPECT_EQ(data[2].AsInt(), index);
        EXPECT_EQ(data[3].AsString(), "olive");
    }
    ann->World().MakeCurrent();
    // -1 marks an empty slot.
    EXPECT_EQ(Shooter::selectedWeaponIndexes()[3], -1);
}

TEST_F(ArmedPlayers, TheBombIsPlantedOnlyOnTheGroundInASiteDuringTheActionPhase) {
    engine::GameObject* me = Mine(*ann);
    auto* movement = me->GetComponentInChildren<PlayerController>(true);
    ASSERT_NE(movement, nullptr);
    Bomb& bomb = Hold<Bomb>(*ann, "C4");
    bomb.c4text = &ann->World().CreateGameObject("Keypad").AddComponent<engine::Text>();
    engine::GameObject& site = ann->World().CreateGameObject("SiteA");
    // The site is recognised as a trigger collider on the plant layer. It starts inactive, so the
    // first press on the ground finds no site.
    site.SetLayer(engine::LayerMask::NameToLayer(Bomb::kPlantAreaLayer));
    site.AddComponent<engine::BoxCollider>().isTrigger = true;
    site.SetActive(false);
    // A press on ann's client; the site, when open, is where she stands.
    auto press = [&](bool grounded) {
        ann->World().MakeCurrent();
        site.transform().SetPosition(me->transform().position() + Vector3{0, 1, 0});
        movement->onGround = grounded;
        bomb.Shoot({}, {}, {0, 0, 1}, true, true);
    };

    // The presses meet the refusals in order: in the air, then outside a site, then outside the
    // action phase. Each one lifts the obstacle before it, so exactly one new reason is tested at
    // a time.
    press(false);
    EXPECT_FALSE(bomb.IsBeingPlanted());
    // Only the debug build's greeting from the match scene's channel shows.
    EXPECT_THAT(ann->ShownErrors(), ::testing::Each(::testing::StartsWith("<color=white>DEBUG MODE")))
        << "in the air the press is refused silently";

    press(true);
    EXPECT_TRUE(Shows(*ann, Bomb::kNotInSiteMessage));

    site.SetActive(true);
    press(true);
    EXPECT_TRUE(Shows(*ann, Bomb::kNotNowMessage));
    EXPECT_FALSE(bomb.IsBeingPlanted());

    ann->World().MakeCurrent();
    auto& rounds = ann->World().CreateGameObject("Rounds").AddComponent<SearchAndDestroyManager>();
    // The last condition. The press before this, made on the ground inside the site, was refused
    // because no round was in its action phase.
    rounds.currentGameState = SearchAndDestroyManager::GameState::ActionPhase;
    press(true);
    EXPECT_TRUE(bomb.IsBeingPlanted());
    EXPECT_TRUE(PlayerInput::disableMovement());

    Seconds(1);
    // Half of the six characters are typed after one second.
    EXPECT_EQ(bomb.c4text->text, "176");
    ann->World().MakeCurrent();
    bomb.StopPlant();
    // Three seconds after the press the plant would long be complete, so the unchanged text proves
    // that stopping cancelled the pending steps. Stopping also gives movement back.
    Seconds(2);
    EXPECT_EQ(bomb.c4text->text, "176") << "a cancelled plant never completes";
    ann->World().MakeCurrent();
    EXPECT_FALSE(PlayerInput::disableMovement());

    // Starts again from the beginning: it is still going 2.3 s later, so the second spent on the
    // cancelled attempt earns nothing. It finishes before 2.5 s.
    press(true);
    ASSERT_TRUE(bomb.IsBeingPlanted());
    Seconds(2.3f);
    EXPECT_TRUE(bomb.IsBeingPlanted());
    Seconds(0.2f);
    ann->World().MakeCurrent();
    EXPECT_FALSE(bomb.IsBeingPlanted());
    EXPECT_EQ(bomb.c4text->text, "176969");
    EXPECT_FALSE(PlayerInput::disableMovement());
    // Frames for the property change to travel from ann's client through the room to ben's.
    Frames(5);
    ben->World().MakeCurrent();
    // Ann is looked up by actor number in ben's own view of the room, which shows that the change
    // was shared and not merely set locally.
    const auto* annOnBen = ben->Room().GetPlayer(ann->Rooms().LocalPlayer()->ActorNumber());
    ASSERT_NE(annOnBen, nullptr);
    EXPECT_TRUE(annOnBen->CustomProperties().Contains("plantedBomb")) << "the plant reached the room";
}

} // namespace
} // namespace zarn
