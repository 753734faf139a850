/*
 * Builds weapons from catalogue records and gives them their shared behaviour: firing, reloading,
 * sounds, smoke, skins, icons and removal. AddFromRecord picks the component class and Configure
 * fills it before the caller gets it. Shoot gates on the fire rate, then spawns tracers and impact
 * marks for each target and may restart the aftersmoke timer. Timed sounds run as coroutines
 * through IenuSequence, which reads isDiePending at each step, so state changed while one is
 * running affects the steps still to come.
 */
#include "combat/Weapon.h"

#include "catalogue/WeaponRecord.h"
#include "combat/AimableWeapon.h"
#include "combat/Bomb.h"
#include "combat/Bullet.h"
#include "combat/BurstWeapon.h"
#include "combat/Flamethrower.h"
#include "combat/Grenade.h"
#include "combat/Knife.h"
#include "combat/Minigun.h"
#include "combat/MuzzleFlash.h"
#include "combat/Rocket.h"
#include "combat/RocketLauncher.h"
#include "combat/Shooter.h"
#include "combat/Shotgun.h"
#include "combat/Sniper.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/Sprite.h"
#include "engine/TemplateRegistry.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "rooms/NetworkManager.h"
#include "shell/ObjectPool.h"
#include "shell/SetMyImage.h"
#include "shell/TextHelpers.h"
#include "shell/TextureLoader.h"

#include <algorithm>
#include <cctype>

namespace zarn {

namespace {

constexpr float kImpactLift = 0.04f;          // marks sit just off the surface
constexpr float kAftersmokeRowGap = 0.5f;     // shots closer than this count as one row
constexpr float kAftersmokeDelay = 0.2f;
constexpr float kAftersmokeMagazineShare = 0.3f;
constexpr float kThirdPersonSoundRange = 50;
constexpr float kDieDelay = 3;
constexpr float kInspectTransition = 0.068f;

// Guns fly a pooled tracer and mark what they hit; blades, throws, the bomb,
// the launcher's rocket and the flame do not.
bool FiresTracers(WeaponRecord::Family family) {
    using Family = WeaponRecord::Family;
    // Written as a list of exceptions, so a family added later gets tracers and impact marks
    // unless it is named here.
    return family != Family::Knife && family != Family::Grenade && family != Family::Bomb &&
           family != Family::RocketLauncher && family != Family::Flamethrower;
}

} // namespace

// Copies the shared fields first, then those of the concrete class. The order matters for the
// shotgun, whose branch overwrites the damage set by the shared part.
void Weapon::Configure(Weapon& weapon, const WeaponRecord& record) {
    weapon.rarity = record.rarity;
    weapon.defaultSkinName = record.defaultSkinName;
    weapon.shootOnRelease = record.shootOnRelease;
    weapon.holdToAim = record.holdToAim;
    weapon.crosshairStyle = static_cast<int>(record.crosshairStyle);
    weapon.relativeWeaponSize = record.relativeWeaponSize;
    weapon.staticInstabilityAdd = record.staticInstabilityAdd;
    weapon.minDistance = record.minDistance;
    weapon.maxDistance = record.maxDistance;
    weapon.bulletAddReloadTimes = record.bulletAddReloadTimes;
    weapon.holdToShoot = record.holdToShoot;
    // The sprite carries only a name. A record without an icon leaves the weapon's present icon in
    // place.
    if (!record.icon.empty()) {
        weapon.icon = std::make_shared<engine::Sprite>();
        weapon.icon->name = record.icon;
    }
    weapon.realisticIconPath = record.realisticIconPath;
    weapon.weaponType = static_cast<WeaponType>(record.weaponType);
    weapon.intialReloadSoundDelay = record.intialReloadSoundDelay;
    weapon.initialLoadSoundDelay = record.initialLoadSoundDelay;
    weapon.changeWeaponTimerAdd = record.changeWeaponTimerAdd;
    weapon.groundSpeedMulti = record.groundSpeedMulti;
    weapon.airSpeedMulti = record.airSpeedMulti;
    weapon.fireRate = record.fireRate;
    weapon.reloadTime = record.reloadTime;
    weapon.recoilCrazinessCrosshair = record.recoilCrazinessCrosshair;
    weapon.recoilCrazinessPhysical = record.recoilCrazinessPhysical;
    weapon.recoilReturnSpeed = record.recoilReturnSpeed;
    weapon.damage = record.damage;
    weapon.maxAmmo = record.maxAmmo;
    weapon.instabilityMultiplier = record.instabilityMultiplier;
    weapon.lobbyAnimatorPlayAnimationName = record.lobbyAnimatorPlayAnimationName;

    if (auto* burst = dynamic_cast<BurstWeapon*>(&weapon)) {
        burst->bulletRowAmount = record.bulletRowAmount;
        burst->bulletBurstFireRate = record.bulletBurstFireRate;
    } else if (auto* knife = dynamic_cast<Knife*>(&weapon)) {
        knife->inspectRotateExtra = record.inspectRotateExtra;
    } else if (auto* grenade = dynamic_cast<Grenade*>(&weapon)) {
        grenade->spawnAfterTime = record.spawnAfterTime;
        grenade->grenadeType = record.grenadeType;
    } else if (auto* aimable = dynamic_cast<AimableWeapon*>(&weapon)) {
        aimable->aimDuration = record.aimDuration;
        aimable->fovMultiOnAim = record.fovMultiOnAim;
        aimable->instabilityWhileAiming = record.instabilityWhileAiming;
        aimable->intialAftershotDelay = record.intialAftershotDelay;
    } else if (auto* sniper = dynamic_cast<Sniper*>(&weapon)) {
        sniper->aimDuration = record.aimDuration;
        sniper->fovMultiOnAim = record.fovMultiOnAim;
        sniper->instabilityWhileAiming = record.instabilityWhileAiming;
        sniper->intialAftershotDelay = record.intialAftershotDelay;
        sniper->showSniperMask = record.showSniperMask;
        sniper->allowAimBetweenShots = record.allowAimBetweenShots;
    } else if (auto* launcher = dynamic_cast<RocketLauncher*>(&weapon)) {
        launcher->aimDuration = record.aimDuration;
        launcher->fovMultiOnAim = record.fovMultiOnAim;
        launcher->instabilityWhileAiming = record.instabilityWhileAiming;
        launcher->intialAftershotDelay = record.intialAftershotDelay;
        // Shoot reads this flag to instantiate the projectile instead of taking it from the pool,
        // and to leave out impact marks. The template set here survives the tracer block at the
        // end because FiresTracers is false for the launcher's family.
        launcher->bulletIsRocket = true;
        launcher->bulletPrefab = Rocket::kTemplate;
    } else if (auto* shotgun = dynamic_cast<Shotgun*>(&weapon)) {
        shotgun->intialAftershotDelay = record.intialAftershotDelay;
        shotgun->bulletsPerShot = record.bulletsPerShot;
        // The catalogue gives one pellet's damage; the controller shares the whole shot's among the pellets.
        shotgun->damage = record.damage * std::max(1, record.bulletsPerShot);
        shotgun->reloadIncreament = record.reloadIncreament;
    }
    if (FiresTracers(record.family)) {
        weapon.bulletPrefab = Bullet::kTemplate;
        weapon.bulletImpactPrefab = Bullet::kImpactTemplate;
    }
}

Weapon& Weapon::AddFromRecord(engine::GameObject& object, const WeaponRecord& record) {
    using Family = WeaponRecord::Family;
    // Each family needs a case below: Configure takes a reference, so the pointer must be set by
    // the time the switch ends.
    Weapon* weapon = nullptr;
    switch (record.family) {
    case Family::Weapon: weapon = &object.AddComponent<Weapon>(); break;
    case Family::BurstWeapon: weapon = &object.AddComponent<BurstWeapon>(); break;
    case Family::Minigun: weapon = &object.AddComponent<Minigun>(); break;
    case Family::Flamethrower: weapon = &object.AddComponent<Flamethrower>(); break;
    case Family::Knife: weapon = &object.AddComponent<Knife>(); break;
    case Family::Grenade: weapon = &object.AddComponent<Grenade>(); break;
    case Family::Bomb: weapon = &object.AddComponent<Bomb>(); break;
    case Family::AimableWeapon: weapon = &object.AddComponent<AimableWeapon>(); break;
    case Family::Sniper: weapon = &object.AddComponent<Sniper>(); break;
    case Family::RocketLauncher: weapon = &object.AddComponent<RocketLauncher>(); break;
    case Family::Shotgun: weapon = &object.AddComponent<Shotgun>(); break;
    }
    Configure(*weapon, record);
    return *weapon;
}

void Weapon::OnStart() {
    // Only the local player's weapon plays its load sounds, which is why the sequence is started
    // as 2D.
    if (isLocal && gameObject().activeInHierarchy() && reloadSource)
        StartCoroutine(IenuSequence(loadSequences, reloadSource, initialLoadSoundDelay, true));
}

// Fires one shot at every target given, or refuses it whole when called too early. A refused call
// returns before lastShootTime and lastTracers change, so it neither delays the next shot nor
// drops the record of the last one.
void Weapon::Shoot(const std::vector<engine::Vector3>& targetPoses, const std::vector<engine::Vector3>& normalDirs,
                   engine::Vector3 camForward, bool is2DSound, bool /*isMine*/) {
    const float now = world().time().time;
    const auto* burst = dynamic_cast<const BurstWeapon*>(this);
    const float rate = burst ? burst->bulletBurstFireRate : fireRate;
    // The factor 1.5 tolerates calls that come somewhat early: at a rate of 10 the nominal gap is
    // 0.1 seconds, but a shot is refused only under about 0.067. Bursts are measured against their
    // own faster or slower rate, not fireRate.
    if (now - lastShootTime < 1 / (rate * 1.5f)) {
        engine::Debug::LogWarning("(" + name() + ") - Shoot() was called too soon! Weapon will not shoot.");
        return;
    }
    lastShootTime = now;

    if (muzzleFlash) muzzleFlash->Play();
    if (auto* flash = gameObject().GetComponentInChildren<MuzzleFlash>(true)) flash->Show();
    if (audioSource) {
        audioSource->spatialBlend = is2DSound ? 0.f : 1.f;
        // The flame's sound loops from the start; the flamethrower only un-mutes it.
        if (!dynamic_cast<Flamethrower*>(this)) audioSource->Play();
    }

    const auto* aimable = dynamic_cast<const AimableWeapon*>(this);
    const std::string shootState = aimable && aimable->isAiming ? "Shoot_Aim" : "Shoot";
    const engine::Vector3 muzzle = bulletSpawnPoint ? bulletSpawnPoint->position() : transform().position();
    // Holds the tracers of the latest accepted shot only, one entry for each object that was
    // really spawned.
    lastTracers.clear();
    for (size_t i = 0; i < targetPoses.size(); ++i) {
        const engine::Vector3 toTarget = targetPoses[i] - muzzle;
        const engine::Vector3 d = toTarget.normalized();
        // A target behind the muzzle along the view would fly the tracer backwards.
        const engine::Vector3 travel = engine::Vector3::Dot(camForward, d) < 0 ? camForward : toTarget;

        if (!bulletPrefab.empty()) {
            const engine::Quaternion look = engine::Quaternion::LookRotation(travel);
            // A rocket is a fresh instance for each shot, while other tracers come from the pool
            // and may have flown before.
            engine::GameObject* tracer =
                bulletIsRocket ? engine::TemplateRegistry::Current().Instantiate(bulletPrefab, muzzle, look)
                               : PoolManager::SpawnObject(bulletPrefab, muzzle, look);
            if (tracer) {
                lastTracers.push_back({tracer, travel.magnitude(), travel.normalized()});
                if (auto* bullet = tracer->GetComponent<Bullet>()) {
                    // A reused tracer would otherwise draw a streak from where its last flight
                    // ended to the muzzle.
                    bullet->ClearTrail();
                    bullet->lifeDistance = lastTracers.back().lifeDistance;
                    bullet->moveDir = lastTracers.back().moveDir;
                    if (auto* rocket = dynamic_cast<Rocket*>(bullet)) rocket->SetShooter(myShooter.get(), damage);
                }
            }
        }

        // Runs once per target and restarts the state from its beginning, so several pellets still
        // show as one animation. A shot with no targets plays none.
        if (engine::Animator* anim = animator()) anim->Play(shootState, 0, 0);

        // Targets beyond the end of normalDirs get a zero normal, which means there is no surface
        // to mark.
        const engine::Vector3 normal = i < normalDirs.size() ? normalDirs[i] : engine::Vector3::zero();
        if (normal != engine::Vector3::zero() && !bulletIsRocket && BulletHolesOn() && !bulletImpactPrefab.empty())
            SpawnImpactMark(bulletImpactPrefab, targetPoses[i], normal);
    }

    if (aftersmokeParticleFx) StartAftersmoke();
}

// Counts shots in quick succession and restarts the smoke delay on each one, so smoke can appear
// only after a pause in firing. It must be called with aftersmokeParticleFx set, as Shoot ensures.
void Weapon::StartAftersmoke() {
    const float now = world().time().time;
    // The first shot of a row counts as 0. Shots at 0, 0.1 and 0.2 seconds after a long pause give
    // 0, 1 and 2; one at 0.9 starts again from 0.
    bulletCountRow = now - lastShotTime < kAftersmokeRowGap ? bulletCountRow + 1 : 0;
    lastShotTime = now;
    aftersmokeParticleFx->Stop();
    if (aftersmokeCoroutine) StopCoroutine(aftersmokeCoroutine);
    // Cleared at once, because an inactive object starts no new coroutine and the stopped handle
    // must not be kept.
    aftersmokeCoroutine = {};
    if (gameObject().activeInHierarchy()) aftersmokeCoroutine = StartCoroutine(IenuAftersmoke());
}

engine::Routine Weapon::IenuAftersmoke() {
    co_await engine::WaitForSecondsRealtime(kAftersmokeDelay);
    // With a magazine of 25, 7.5 is cut to 7, so the count must reach 8, which is the ninth shot
    // of the row.
    if (bulletCountRow > static_cast<int>(maxAmmo * kAftersmokeMagazineShare)) aftersmokeParticleFx->Play();
}

void Weapon::Reload(int /*ammoLeft*/) {
    isReloading = true;
    if (engine::Animator* anim = animator()) anim->Play("Reload");
    // The flag and the animation above do not depend on the object being active or having a reload
    // source; only the sounds do.
    if (gameObject().activeInHierarchy() && reloadSource)
        StartCoroutine(IenuSequence(reloadSequences, reloadSource, intialReloadSoundDelay, isLocal));
}

// A weapon that cannot aim makes the controller say so.
void Weapon::Aim() { Shooter::lastRequestedAimWhenImpossible() = world().time().time; }

void Weapon::Inspect() {
    if (engine::Animator* anim = animator()) anim->CrossFade("Inspect", kInspectTransition);
}

// Plays the steps in order, each after the last one's duration. The steps, source and predicate
// are taken by value because the coroutine goes on after its caller has returned, when references
// to the caller's arguments could dangle.
engine::Routine Weapon::IenuSequence(std::vector<AudioSeq> steps, engine::Ref<engine::AudioSource> source,
                                     float initialDelay, bool is2D, std::function<bool()> alsoSilentWhile) {
    co_await engine::WaitForSecondsRealtime(initialDelay);
    for (const AudioSeq& step : steps) {
        // Judged afresh as each step begins, so a death or a reload during the sequence silences
        // later steps but does not cut off a sound already started.
        const bool audible = (!isDiePending || step.playEvenIfDiePending) && !(alsoSilentWhile && alsoSilentWhile());
        if (audible && source) PlayStep(step, *source, is2D);
        // A silent step still takes its full time, which keeps the steps after it on schedule.
        co_await engine::WaitForSecondsRealtime(step.duration);
    }
}

// Sets up the source anew for each step, since one source serves many steps and keeps the values
// of the last. The range limit applies only to weapons that are not the local player's.
void Weapon::PlayStep(const AudioSeq& step, engine::AudioSource& source, bool is2D) {
    source.spatialBlend = is2D ? 0.f : 1.f;
    if (!isLocal) source.maxDistance = kThirdPersonSoundRange;
    source.clip = step.clip;
    // The spread goes both ways: pitch 1 with pitchRandom 0.1 gives a value between 0.9 and 1.1.
    source.pitch = step.pitch + engine::Random::Current().Range(-step.pitchRandom, step.pitchRandom);
    source.volume = step.volume;
    source.Play();
}

void Weapon::StartAftershots(const std::vector<AfterShot>& aftershots, engine::Ref<engine::AudioSource> source,
                             float initialDelay, bool is2DSound) {
    if (!gameObject().activeInHierarchy()) return;
    // The predicate is asked before each step, so starting a reload mutes the aftershots that are
    // still due.
    StartCoroutine(IenuSequence(aftershots, source, initialDelay, is2DSound, [this] { return isReloading; }));
}

engine::GameObject* Weapon::SpawnImpactMark(const std::string& templateName, engine::Vector3 point,
                                            engine::Vector3 normal) {
    // Normalizing first makes the lift independent of the normal's length: (0, 2, 0) becomes (0,
    // 1, 0) and raises the mark by 0.04. The normal must not be zero, since it also gives the mark
    // its direction; Shoot checks this before calling.
    const engine::Vector3 n = normal.normalized();
    return PoolManager::SpawnObject(templateName, point + n * kImpactLift, engine::Quaternion::LookRotation(n));
}

// Marks are on until the player stores another value, because a missing setting reads as 1.
bool Weapon::BulletHolesOn() { return engine::PlayerPrefs::Current().GetInt("bulletHoles", 1) == 1; }

// Ends any aim or held trigger, strips the weapon down and destroys it after a delay. The flag set
// first lets running sequences mute the steps that are not meant to outlast the weapon.
void Weapon::Die() {
    isDiePending = true;
    // Forced on because a StopAim such as the sniper's returns early when the weapon is not
    // aiming, and the crosshair and mask must be restored in either case.
    isAiming = true;
    StopAim();
    OnUserMouseUp();
    for (engine::Transform* child : transform().Children()) world().Destroy(child->gameObject());
    if (auto* anim = GetComponent<engine::Animator>()) gameObject().RemoveComponent(*anim);
    // Detached from its holder, the object can last out the delay even if the holder is destroyed
    // sooner.
    transform().SetParent(nullptr);
    world().Destroy(gameObject(), kDieDelay);
}

// Asks for the skin texture and applies it when the loader calls back. A blank name requests the
// texture called error under the usual prefix.
void Weapon::SetSkin(bool force, bool useStandardShader, const std::string& skinName) {
    requestedSkinTexture = std::string(kSkinTexturePrefix) + (TextHelpers::IsBlank(skinName) ? "error" : skinName);
    // The callback may run after this weapon is gone, so it holds a reference it can test instead
    // of a bare this.
    engine::Ref<Weapon> self = *this;
    TextureLoader::GetTexture2DOf(
        force, requestedSkinTexture,
        [self, useStandardShader](std::shared_ptr<engine::Texture2D> texture) {
            // A weapon put away before its skin arrived takes none.
            if (self) self->ApplySkinTexture(useStandardShader, std::move(texture));
        },
        engine::FilterMode::Point);
}

void Weapon::ApplySkinTexture(bool useStandardShader, std::shared_ptr<engine::Texture2D> texture) {
    // A failed load returns before anything is touched, so the weapon keeps the material it had.
    if (!texture) {
        engine::Debug::LogError("Failed to load texture.");
        return;
    }
    // The first renderer decides for all: if it is missing, no part is changed. Later parts that
    // are missing are merely skipped.
    if (weaponRenderers.empty() || !weaponRenderers.front()) return;
    auto material = std::make_shared<SkinMaterial>();
    // The standard shader wins when asked for, then the weapon's custom one, and the first
    // renderer's own is the fallback.
    material->shader = useStandardShader                 ? std::string("Standard")
                       : !customMaterialForSkins.empty() ? customMaterialForSkins
                                                         : firstRendererMaterial;
    material->mainTexture = std::move(texture);
    // One material is shared by all parts, so changing it later through one renderer changes the
    // others too. The texture parameter was moved from above, so it is read back from the skin.
    auto drawn = std::make_shared<engine::Material>();
    drawn->name = drawn->shader = material->shader;
    drawn->mainTexture = material->mainTexture;
    drawn->textures["_MainTex"] = material->mainTexture;
    for (const auto& part : weaponRenderers) {
        if (!part) continue;
        if (auto* renderer = part->GetComponent<engine::MeshRenderer>()) renderer->material = drawn;
        if (auto* renderer = part->GetComponent<engine::SkinnedMeshRenderer>()) renderer->material = drawn;
    }
    appliedSkin = std::move(material);
}

engine::GameObject* Weapon::GetFirstWeaponRendererObject() {
    if (weaponRenderers.empty()) return nullptr;
    return weaponRenderers.front().get();
}

// Falls back to the plain icon when there is no realistic one. Only the x of customSize is used,
// cut to a whole number: 128.7 loads at 128.
void Weapon::SetImageWithMyRealisticIcon(engine::Image& image, engine::Vector2 customSize, bool animate) {
    if (TextHelpers::IsBlank(realisticIconPath)) {
        image.sprite = icon;
        return;
    }
    SetMyImage::SetImageLoad(realisticIconPath, &image, engine::FilterMode::Bilinear, static_cast<int>(customSize.x),
                             animate);
}

// Does the same from a record alone, for when no weapon object exists. With neither picture
// available it clears the image, so one shown earlier does not stay.
void Weapon::SetImageWithMyRealisticIcon(const WeaponRecord& record, engine::Image& image, int customSize,
                                         bool animate) {
    if (TextHelpers::IsBlank(record.realisticIconPath)) {
        if (record.icon.empty()) {
            image.sprite.reset();
        } else {
            image.sprite = std::make_shared<engine::Sprite>();
            image.sprite->name = record.icon;
        }
        return;
    }
    SetMyImage::SetImageLoad(record.realisticIconPath, &image, engine::FilterMode::Bilinear, customSize, animate);
}

// Looks the component up on the first call only. The separate flag also remembers a failed search,
// so an animator added after that is not found.
engine::Animator* Weapon::animator() {
    if (!animatorLookedUp) {
        cacheAnimator = GetComponent<engine::Animator>();
        animatorLookedUp = true;
    }
    return cacheAnimator.get();
}

std::string Weapon::AmmoText(int ammo) const {
    return HasUnlimitedAmmo() ? std::string(kUnlimitedAmmoText) : std::to_string(ammo);
}

engine::GameObject* Weapon::LocalPlayer() {
    // Starts as null, so a lookup that finds no player and leaves it alone yields null; callers
    // must test for that, as LocalShooter does.
    engine::GameObject* player = nullptr;
    NetworkManager::TryGetMyPlayer(player);
    return player;
}

Shooter* Weapon::LocalShooter() {
    engine::GameObject* player = LocalPlayer();
    return player ? player->GetComponentInChildren<Shooter>(true) : nullptr;
}

} // namespace zarn
