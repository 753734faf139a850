#pragma once

#include "catalogue/Item.h"
#include "engine/AudioClip.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class Camera;
class GameObject;
class Image;
class Transform;
} // namespace engine

namespace zarn {

class CrosshairReticle;
class Shooter;
class WeaponRecord;

/*
  A weapon instance the combat controller holds: the owner's first-person one
  (isLocal) or the third-person copy other players see. The weapon never decides
  whether a shot hits; it plays the shot at the points the controller gives it,
  its reload and load sounds, and keeps the stats the controller reads.
  Rule: every client calls Shoot on its copy for every shot, so a shot here only
  shows and sounds; the only acts are a Grenade throw (isMine only) and a Bomb
  plant (pressed on the owner's client only).
*/
class Weapon : public engine::MonoBehaviour {
public:
    enum class WeaponType { Rifle = 0, Pistol = 1, Knife = 2, Bomb = 3, Grenade = 4 };

    // One step of a sound sequence (load, reload, plant).
    struct AudioSeq {
        std::shared_ptr<engine::AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        float pitchRandom = 0.08f; // the pitch varies by plus or minus this
        float duration = 0.5f;     // the wait after this step
        bool playEvenIfDiePending = false;
    };

    // One after-shot sound step of the aiming weapons and shotguns; read as AudioSeq.
    using AfterShot = AudioSeq;

    // Stand-in for a particle effect: only shows, so it records its state.
    struct ParticleFx {
        bool isPlaying = false;
        int playCount = 0;
        void Play() { isPlaying = true; ++playCount; }
        void Stop() { isPlaying = false; }
    };

    // The skin material a weapon took: which base it copies and its main texture.
    struct SkinMaterial {
        std::string shader; // "Standard", or the name of the copied material
        std::shared_ptr<engine::Texture2D> mainTexture;
    };

    // One tracer a shot put out: how far it flies and along which direction.
    struct TracerShot {
        engine::Ref<engine::GameObject> tracer;
        float lifeDistance = 0;
        engine::Vector3 moveDir;
    };

    static constexpr float kNoInstabilityRecorded = -1;
    static constexpr const char* kSkinTexturePrefix = "weapon-skins/texture/";
    static constexpr const char* kUnlimitedAmmoText = "UNLIMITED";

    ItemRarity rarity = ItemRarity::Uncommon;
    std::string defaultSkinName;
    std::string customMaterialForSkins; // base material's name; empty copies the first renderer's
    bool shootOnRelease = false;
    bool holdToAim = false;
    // The crosshair shown while held, in CrosshairReticle's style numbers
    // (Regular 0, Shotgun 1, Circular 2, Hidden 3, Rocket 4).
    int crosshairStyle = 0;
    float relativeWeaponSize = 1;
    // Objects that carry the weapon's renderers; the first is the main visual.
    std::vector<engine::Ref<engine::GameObject>> weaponRenderers;
    std::string firstRendererMaterial; // the first renderer's own material, copied for skins
    float staticInstabilityAdd = 0;
    float minDistance = 90;
    float maxDistance = 2000;
    std::vector<float> bulletAddReloadTimes;
    bool holdToShoot = true;
    std::shared_ptr<engine::Sprite> icon;
    std::string realisticIconPath;
    std::vector<AudioSeq> loadSequences;
    std::shared_ptr<ParticleFx> aftersmokeParticleFx;
    WeaponType weaponType = WeaponType::Rifle;
    std::vector<AudioSeq> reloadSequences;
    engine::Ref<engine::AudioSource> reloadSource;
    float intialReloadSoundDelay = 0.2f;
    float initialLoadSoundDelay = 0.2f;
    bool isLocal = true;
    engine::Ref<Shooter> myShooter;
    engine::Ref<engine::GameObject> sniperMask;
    engine::Ref<CrosshairReticle> crosshair;
    float changeWeaponTimerAdd = 0.75f;
    float groundSpeedMulti = 1;
    float airSpeedMulti = 1;
    float fireRate = 5;
    float reloadTime = 2;
    float recoilCrazinessCrosshair = 1;
    float recoilCrazinessPhysical = 1;
    float recoilReturnSpeed = 1;
    int damage = 18;
    int maxAmmo = 30; // 0 or less: unlimited
    float instabilityMultiplier = 1;
    float initialInstabilityMultiplier = kNoInstabilityRecorded;
    engine::Ref<engine::Transform> weaponOffsetParent;
    std::vector<engine::Ref<engine::Camera>> currentCameras; // world camera, weapon camera
    engine::Ref<engine::Transform> bulletSpawnPoint;
    std::string bulletPrefab;       // tracer or rocket template name
    std::string bulletImpactPrefab; // the tracer template's impact mark; empty for none
    bool bulletIsRocket = false;    // the tracer template is a rocket
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<ParticleFx> muzzleFlash;
    engine::Ref<engine::GameObject> handsModel;
    engine::Ref<engine::GameObject> handsMeshRenderer;
    bool isAiming = false;
    bool isReloading = false;
    std::string lobbyAnimatorPlayAnimationName = "DefaultRifle";

    // Fills the authored stats from the weapon's catalogue record.
    static void Configure(Weapon& weapon, const WeaponRecord& record);
    // Adds the record's family member to `object`, configured from the record.
    static Weapon& AddFromRecord(engine::GameObject& object, const WeaponRecord& record);

    // ---- Virtual operations, in the order the combat controller knows them ----
    virtual void OnUserMouseUp() {}
    virtual void OnStart();
    // targetPoses and normalDirs have equal length; a zero normal hit nothing solid.
    virtual void Shoot(const std::vector<engine::Vector3>& targetPoses,
                       const std::vector<engine::Vector3>& normalDirs, engine::Vector3 camForward,
                       bool is2DSound, bool isMine);
    virtual void Reload(int ammoLeft);
    virtual void Aim();
    virtual void StopAim() {}
    virtual void EndReload() { isReloading = false; }
    virtual void Inspect();

    // Throws this instance away; sounds marked playEvenIfDiePending go on for 3 s.
    void Die();
    void SetSkin(bool force, bool useStandardShader, const std::string& skinName);
    void ApplySkinTexture(bool useStandardShader, std::shared_ptr<engine::Texture2D> texture);
    const std::vector<engine::Ref<engine::GameObject>>& GetWeaponRenderers() const { return weaponRenderers; }
    virtual engine::GameObject* GetFirstWeaponRendererObject();
    // The realistic picture when the weapon has one, else its sprite icon.
    void SetImageWithMyRealisticIcon(engine::Image& image, engine::Vector2 customSize, bool animate);
    // The same for a catalogue entry, which has no weapon instance to ask.
    static void SetImageWithMyRealisticIcon(const WeaponRecord& record, engine::Image& image, int customSize,
                                            bool animate);
    engine::Animator* animator();

    // A bomb being planted holds the player still.
    virtual bool IsBeingPlanted() const { return false; }

    bool HasUnlimitedAmmo() const { return maxAmmo <= 0; }
    // How a magazine reads on the HUD: the count, or "UNLIMITED".
    std::string AmmoText(int ammo) const;
    bool IsDiePending() const { return isDiePending; }
    // The fire-rate guard's clock: game time of the last admitted shot.
    float LastShootTime() const { return lastShootTime; }
    int BulletCountRow() const { return bulletCountRow; }
    // The skin material the renderers took last; none before a skin arrived.
    const std::shared_ptr<SkinMaterial>& AppliedSkinMaterial() const { return appliedSkin; }
    // The texture path the last SetSkin asked for; empty before any.
    const std::string& RequestedSkinTexture() const { return requestedSkinTexture; }
    // The tracers of the latest admitted shot, as they left the muzzle.
    const std::vector<TracerShot>& LastTracers() const { return lastTracers; }

    void Start() override { OnStart(); }

protected:
    // The sequence player: steps in order on `source`, real-time waits.
    // `alsoSilentWhile` mutes a step without skipping its wait.
    engine::Routine IenuSequence(std::vector<AudioSeq> steps, engine::Ref<engine::AudioSource> source,
                                 float initialDelay, bool is2D, std::function<bool()> alsoSilentWhile = {});
    void PlayStep(const AudioSeq& step, engine::AudioSource& source, bool is2D);
    // Places an impact mark from the pool at a hit point, facing out of the surface.
    engine::GameObject* SpawnImpactMark(const std::string& templateName, engine::Vector3 point,
                                        engine::Vector3 normal);
    static bool BulletHolesOn();

    // The after-shot sounds of aiming weapons and shotguns; silent while reloading.
    void StartAftershots(const std::vector<AfterShot>& aftershots, engine::Ref<engine::AudioSource> source,
                         float initialDelay, bool is2DSound);

    // The local player's object and its combat controller; null when absent.
    static engine::GameObject* LocalPlayer();
    static Shooter* LocalShooter();

    float cantAimTime = 0;
    float lastShootTime = 0;
    bool isDiePending = false;

private:
    engine::Routine IenuAftersmoke();
    void StartAftersmoke();

    engine::Ref<engine::Animator> cacheAnimator;
    bool animatorLookedUp = false;
    engine::RoutineHandle aftersmokeCoroutine;
    int bulletCountRow = 0;
    float lastShotTime = -1000;
    std::shared_ptr<SkinMaterial> appliedSkin;
    std::string requestedSkinTexture;
    std::vector<TracerShot> lastTracers;
};

} // namespace zarn
