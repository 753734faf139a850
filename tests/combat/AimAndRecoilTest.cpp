/*
 * Drives players on a computer or a phone through aiming, shooting and looking around, and checks
 * what they see: zoom, crosshair, scope mask, recoil and weapon sway, plus a shotgun's hits and
 * its reload. Each test adds players, starts the match, draws a weapon into slot 0 and lets frames
 * or seconds pass between an input and its check. Each client has its own world, which is made
 * current before its input, platform flags or components are touched.
 */
#include "combat/AimableWeapon.h"
#include "combat/Recoil.h"
#include "combat/Shooter.h"
#include "combat/Shotgun.h"
#include "combat/Sniper.h"
#include "combat/WeaponSway.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "player/CrosshairReticle.h"
#include "player/Health.h"
#include "player/KeybindManager.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "shell/PlatformDetector.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zarn {
namespace {

using engine::Vector3;
using test::GamePlayer;

constexpr int kAK47 = 4;
constexpr int kXM1014 = 18;
constexpr int kAWP = 30;
// "fov" 95 on the cameras, and aimed through a factor of 0.8.
constexpr float kUnzoomed = 64.6f;

// Real players from the game's own template, on a computer.
struct AimAndRecoilFixture : test::GameClientsFixture {
    // Both platform flags are written on each call, so a player added as a computer is not
    // affected by a phone added earlier.
    GamePlayer& Add(const std::string& name, bool phone = false) {
        GamePlayer& p = GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600)}, true);
        p.World().MakeCurrent();
        PlatformDetector::flags().isMobile = PlatformDetector::flags().isPureMobile = phone;
        return p;
    }
    static Shooter& Mine(GamePlayer& p) {
        p.World().MakeCurrent();
        return *p.MyPlayer()->GetComponent<Shooter>();
    }
    // A failed assertion in this helper ends the helper and not the calling test, which would go
    // on and report failures of its own.
    void Play(GamePlayer& p) {
        PlayTogether({&p}, false);
        ASSERT_TRUE(Resume(p));
    }
    // Draws `weapon` into slot 0 and waits out the switch delay.
    void Draw(GamePlayer& p, int weapon) {
        Shooter& s = Mine(p);
        s.GiveWeapon(0, weapon, -1);
        Seconds(1);
    }
    void Hold(GamePlayer& p, engine::KeyCode key, bool held) {
        p.World().MakeCurrent();
        if (held) p.World().input().PressKey(key);
        else p.World().input().ReleaseKey(key);
    }
    static float Fov(Shooter& s) { return s.cam->fieldOfView; }
    static bool CrosshairShown(Shooter& s) { return s.crosshair->gameObject().activeSelf(); }
};

TEST_F(AimAndRecoilFixture, AimingEasesTheZoomInHidesTheCrosshairAndEasesBack) {
    GamePlayer& ann = Add("ann");
    Play(ann);
    Draw(ann, kAK47);
    Shooter& s = Mine(ann);
    auto& rifle = dynamic_cast<AimableWeapon&>(*s.currentLocalWeapon);
    const float aimed = kUnzoomed * rifle.fovMultiOnAim;
    // Saved before the first aim, because aiming overwrites this multiplier and the stop has to
    // bring the same value back.
    const float hip = rifle.instabilityMultiplier;
    ASSERT_NEAR(Fov(s), kUnzoomed, 1e-3f);

    Hold(ann, engine::KeyCode::Mouse1, true);
    // Three frames have to land in the middle of the ease: the view has left 64.6 but not reached
    // the aimed value, with 0.1 of room on either side.
    Frames(3);
    EXPECT_TRUE(rifle.isAiming);
    EXPECT_LT(Fov(s), kUnzoomed - 0.1f);
    EXPECT_GT(Fov(s), aimed + 0.1f) << "the zoom eases in";
    EXPECT_TRUE(CrosshairShown(s)) << "until the sights are up";
    Seconds(rifle.aimDuration + 0.1f);
    EXPECT_NEAR(Fov(s), aimed, 1e-3f);
    EXPECT_NEAR(s.weaponCamera->fieldOfView, aimed, 1e-3f);
    EXPECT_EQ(s.weaponOffsetParent->localPosition(), rifle.targetAimWeaponParentPosition);
    EXPECT_FALSE(CrosshairShown(s));
    EXPECT_FLOAT_EQ(rifle.instabilityMultiplier, rifle.instabilityWhileAiming);

    Hold(ann, engine::KeyCode::Mouse1, false);
    // Leaving the aim is not the mirror image of entering it: the crosshair returns in the first
    // frame, while zoom and weapon position still take the aim duration.
    Frames(1);
    EXPECT_FALSE(rifle.isAiming);
    EXPECT_TRUE(CrosshairShown(s)) << "the crosshair is back at once";
    Seconds(rifle.aimDuration + 0.1f);
    EXPECT_NEAR(Fov(s), kUnzoomed, 1e-3f);
    EXPECT_EQ(s.weaponOffsetParent->localPosition(), rifle.defaultWeaponParentPosition);
    EXPECT_FLOAT_EQ(rifle.instabilityMultiplier, hip);

    // A release before the sights are up cancels the aim's completion, and the
    // stop refuses a new aim until it has run.
    Hold(ann, engine::KeyCode::Mouse1, true);
    Frames(2);
    Hold(ann, engine::KeyCode::Mouse1, false);
    Frames(1);
    EXPECT_TRUE(rifle.aimCanceled);
    Hold(ann, engine::KeyCode::Mouse1, true);
    Frames(2);
    EXPECT_FALSE(rifle.isAiming) << "no aim while the stop runs";
    Hold(ann, engine::KeyCode::Mouse1, false);
    // This wait is long enough for a late completion of the first aim to show up: it would hide
    // the crosshair and leave the aiming multiplier in place.
    Seconds(rifle.aimDuration + 0.1f);
    EXPECT_FALSE(rifle.aimCanceled);
    EXPECT_TRUE(CrosshairShown(s));
    EXPECT_FLOAT_EQ(rifle.instabilityMultiplier, hip);
    EXPECT_NEAR(Fov(s), kUnzoomed, 1e-3f);
}

TEST_F(AimAndRecoilFixture, TheSnipersMaskShowsWhileScopedAndAShotDropsIt) {
    GamePlayer& ann = Add("ann");
    Play(ann);
    Draw(ann, kAWP);
    Shooter& s = Mine(ann);
    auto& sniper = dynamic_cast<Sniper&>(*s.currentLocalWeapon);
    ASSERT_FALSE(sniper.allowAimBetweenShots);

    Hold(ann, engine::KeyCode::Mouse1, true);
    Frames(2);
    EXPECT_FALSE(s.sniperMask->activeSelf()) << "the mask waits for the scope to come up";
    Seconds(sniper.aimDuration + 0.1f);
    EXPECT_TRUE(s.sniperMask->activeSelf());
    EXPECT_FALSE(CrosshairShown(s));
    EXPECT_NEAR(Fov(s), kUnzoomed * sniper.fovMultiOnAim, 1e-3f);

    // The aim button stays down through the shot. The scope drops within a frame and needs one
    // fire interval, 1 / fireRate seconds, plus the aim duration to be fully up again; the 0.2
    // below is slack.
    s.Shoot(1);
    Frames(1);
    EXPECT_FALSE(sniper.isAiming) << "the bolt drops the scope";
    EXPECT_FALSE(s.sniperMask->activeSelf());
    EXPECT_TRUE(CrosshairShown(s));
    Seconds(1 / sniper.fireRate + sniper.aimDuration + 0.2f);
    EXPECT_TRUE(s.sniperMask->activeSelf()) << "held aim scopes in again once it can fire";

    Hold(ann, engine::KeyCode::Mouse1, false);
    Frames(1);
    EXPECT_FALSE(s.sniperMask->activeSelf());
}

TEST_F(AimAndRecoilFixture, AShotKicksTheViewAndWidensTheCrosshairThenSettles) {
    GamePlayer& ann = Add("ann");
    Play(ann);
    Draw(ann, kAK47);
    Shooter& s = Mine(ann);
    Recoil& recoil = *s.GetComponent<PlayerController>()->recoil;
    const float restingSize = s.crosshair->size;
    struct Row {
        bool phone;
        float share;
    };
    for (const Row row : {Row{false, 1}, Row{true, Recoil::MOBILE_RECOIL_MULTI}}) {
        SCOPED_TRACE(row.phone ? "phone" : "computer");
        ann.World().MakeCurrent();
        PlatformDetector::flags().isMobile = row.phone;
        // The kick is measured as a difference because the second row's shot need not start from
        // zero. On a computer it is -2 * 1.5 * 1 = -3.
        const float before = recoil.targetRotation.x;
        s.Shoot(1);
        // The rifle's physical factor 1 times 1.5, on the template's kick of -2.
        EXPECT_NEAR(recoil.targetRotation.x - before, -2 * 1.5f * row.share, 1e-4f);
        Frames(5);
        EXPECT_GT(recoil.currentRecoil, 0.1f);
        EXPECT_GT(s.crosshair->size, restingSize + 1);
        EXPECT_FALSE(recoil.transform().localRotation() == engine::Quaternion::identity());
        const float kicked = recoil.currentRecoil;
        // Switched back to a computer before settling, so both rows recover under the same
        // conditions and the landing check below starts from there as well.
        PlatformDetector::flags().isMobile = false;
        Seconds(6);
        EXPECT_LT(recoil.currentRecoil, kicked * 0.05f);
        EXPECT_NEAR(s.crosshair->size, restingSize, 0.5f);
    }

    // A landing dips the view 0.8 degrees in each of three frames, the return held meanwhile.
    ann.World().MakeCurrent();
    ASSERT_TRUE(recoil.playerController->onGround);
    // Standing now but not in the last frame is what a landing looks like, so clearing this flag
    // starts one without a jump. Three dips add 3 * 0.8 = 2.4; the fourth frame ends the landing,
    // and by the fifth the return has pulled the value below that.
    recoil.onGroundLastFrame = false;
    const float level = recoil.targetRotation.x;
    Frames(3);
    EXPECT_NEAR(recoil.targetRotation.x - level, 3 * 0.8f, 1e-3f);
    Frames(1);
    EXPECT_FALSE(recoil.isLanding);
    Frames(1);
    EXPECT_LT(recoil.targetRotation.x - level, 3 * 0.8f) << "the return resumes";
}

TEST_F(AimAndRecoilFixture, TheWeaponLagsBehindTheLookAndComesBackToRest) {
    GamePlayer& ann = Add("ann", true);
    Play(ann);
    Draw(ann, kAK47);
    Shooter& s = Mine(ann);
    WeaponSway& sway = *s.GetComponentInChildren<WeaponSway>();
    engine::Input& touch = ann.World().input();
    touch.BeginTouch(1, {1500, 500}); // the right half turns the view
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        // Ten steps of 40 take the finger from x 1500 to 1900, with a frame after each so that the
        // look goes on while the weapon lags.
        touch.MoveTouch(1, {1500.f + 40 * static_cast<float>(i), 500});
        Frames(1);
    }
    // A look to the right beyond the clamp: the holder turns towards 5 degrees of yaw, no further.
    const float yaw = sway.transform().localEulerAngles().y;
    EXPECT_GT(yaw, 0.5f);
    EXPECT_LT(yaw, sway.swayAmount * sway.maxLookAxisX);
    EXPECT_GT(sway.transform().localPosition().x, 0);
    touch.EndTouch(1);
    Seconds(4);
    EXPECT_LT(sway.transform().localEulerAngles().y, 0.05f);
    EXPECT_LT(sway.transform().localPosition().magnitude(), 1e-3f);
}

TEST_F(AimAndRecoilFixture, AShotgunsPelletsHitTheOtherPlayerAndItReloadsShellByShell) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    ASSERT_TRUE(Resume(ann));
    // Both copies of Ben's health so high that the test's shots do not end him.
    Health& benHealth = *Mine(ben).GetComponent<Health>();
    // Damage is read from Ben's own client, while Ann's shots hit her copy of him, so both need
    // the raised health.
    benHealth.maxHealth = benHealth.currentHealth = 1000;
    Health& benHealthOnAnn = *ann.CopyOf<Health>(ben.MyViewId());
    benHealthOnAnn.maxHealth = benHealthOnAnn.currentHealth = 1000;
    Draw(ann, kXM1014);
    Shooter& s = Mine(ann);
    auto& shotgun = dynamic_cast<Shotgun&>(*s.currentLocalWeapon);
    Shooter& benOnAnn = *ann.CopyOf<Shooter>(ben.MyViewId());
    const int pelletDamage = 12; // the catalogue's damage of one XM1014 pellet

    for (int shot = 0; shot < 3; ++shot) {
        SCOPED_TRACE(shot);
        ann.World().MakeCurrent();
        // Ben's body 4 m ahead of Ann's eye, well inside the weapon's full damage.
        s.transform().SetPosition({0, 500, 0});
        s.transform().SetRotation(engine::Quaternion::identity());
        const Vector3 eye = s.cam->transform().position();
        benOnAnn.transform().SetPosition({eye.x, 500, eye.z + 4});
        s.cam->transform().SetRotation(engine::Quaternion::identity());
        const int before = benHealth.currentHealth;
        s.Shoot(1);
        Frames(3);
        const int taken = before - benHealth.currentHealth;
        // The total may be 7 percent off the full damage of all pellets, which for a single pellet
        // of 12 means 11.16 to 12.84.
        EXPECT_GE(taken, static_cast<int>(0.93f * pelletDamage * shotgun.bulletsPerShot));
        EXPECT_LE(taken, static_cast<int>(1.07f * pelletDamage * shotgun.bulletsPerShot));
        Seconds(1 / shotgun.fireRate + 0.05f);
    }
    // Three shots from a full seven leave four. The reload below therefore loads three shells with
    // a sound for each, plus one for the closing step, whose clip is the one left on the source.
    ASSERT_EQ(s.GetCurrentAmmo(), 4);

    engine::AudioSource& shells = *shotgun.reloadSource;
    const int playsBefore = shells.playCount();
    ann.World().MakeCurrent();
    ann.World().input().TapKey(KeybindManager::currentKeys()[3]);
    Seconds(0.1f);
    ASSERT_TRUE(s.isReloading);
    Seconds(2);
    EXPECT_FALSE(s.isReloading);
    EXPECT_EQ(s.GetCurrentAmmo(), 7);
    EXPECT_EQ(shells.playCount() - playsBefore, 3 + 1) << "three shells, then the closing step";
    EXPECT_EQ(shells.clip, shotgun.playOnEndOfReload.back().clip);
}

} // namespace
} // namespace zarn
