/*
 * Builds the objects that are spawned by name during play: the networked player, the spectator's
 * camera, the phone controls and a weapon lying on the ground. Each builder receives a root
 * object, hangs children and components under it and then links the components through their
 * reference fields. Several of the player's components point at each other, so they are created
 * first and linked once both sides exist. Setup gets the lists that say what is kept, hidden or
 * destroyed on the owner's copy and on everyone else's. RegisterPlayerTemplates must run before
 * any of these names is instantiated.
 */
#include "app/PlayerTemplate.h"

#include "app/ProjectileTemplates.h"

#include "combat/DamageCircle.h"
#include "combat/Hitmark.h"
#include "combat/InventorySwap.h"
#include "combat/ParticleSystemExtension.h"
#include "combat/PickableWeapon.h"
#include "combat/Recoil.h"
#include "combat/Shooter.h"
#include "combat/WeaponGameplayIcon.h"
#include "combat/WeaponSway.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/CapsuleCollider.h"
#include "engine/CavityEffect.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Joystick.h"
#include "engine/LayerMask.h"
#include "engine/LayoutGroup.h"
#include "engine/PositionSmoother.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "modes/BackInCanvas.h"
#include "modes/BattleRoyaleBackInCanvas.h"
#include "modes/OnKilledUI.h"
#include "modes/VozadaruziBackInCanvas.h"
#include "player/CharacterAnimatorManager.h"
#include "player/CharacterSkinManager.h"
#include "player/CameraWalk.h"
#include "player/CrosshairReticle.h"
#include "player/FallingCamera.h"
#include "player/Health.h"
#include "player/MobileControls.h"
#include "player/MobileGameButton.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/RagdollPlayer.h"
#include "player/Setup.h"
#include "player/SmoothPlayerCamera.h"
#include "player/Speedometer.h"
#include "player/SpectateCamera.h"
#include "player/StepsManager.h"
#include "player/ThirdPersonCamera.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkTransformView.h"
#include "shell/CameraFacingBillboard.h"

#include <memory>
#include <string>

namespace zarn {

namespace {

// The HUD icons, the inventory editor and the touch controls all loop up to this count, so index i
// means the same weapon slot in each of them.
constexpr int kWeaponSlots = 5;
// The marks are made once per player and kept inactive, so at most four can be on screen at a
// time.
constexpr int kHitmarks = 4;
// The view's kick per shot, in degrees before the weapon's factors: up on x,
// random either way on y and z.
constexpr float kRecoilX = -2;
constexpr float kRecoilY = 1;
constexpr float kRecoilZ = 0.5f;
constexpr float kRecoilSnappiness = 6;
constexpr float kRecoilReturnSpeed = 2;

// The new object is attached with its local placement kept, so one that gets no position sits
// exactly on its parent. Siblings follow the order of the calls, which the crosshair depends on.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    auto& object = parent.world().CreateGameObject(name);
    object.transform().SetParent(&parent.transform(), false);
    return object;
}

// The rectangle is added first, so the image already has one when it is created.
engine::Image& RectImage(engine::GameObject& parent, const std::string& name) {
    auto& object = Child(parent, name);
    object.AddComponent<engine::RectTransform>();
    return object.AddComponent<engine::Image>();
}

// Crosshair > Reticle > Parts > {Regular (built-in, every style), Custom (picture)}.
// Showing the crosshair wakes the first child of each level, so the always-on
// Parts sits first and the built-in and picture keep the state the link gave them.
CrosshairReticle& BuildCrosshair(engine::GameObject& root) {
    auto& reticleObject = Child(root, "Reticle");
    reticleObject.AddComponent<engine::RectTransform>();
    auto& crosshair = reticleObject.AddComponent<CrosshairReticle>();
    auto& parts = Child(reticleObject, "Parts");
    auto& regular = Child(parts, "Regular");
    crosshair.regularCrosshair = regular;
    // The loop fills sprites[0] to sprites[3] in the order top, bottom, left, right. The dot goes
    // in separately at kCenterDot, so that index has to stay clear of these four.
    int line = 0;
    for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
        engine::Image& image = RectImage(regular, std::string("Regular") + side);
        // Each line is linked twice: as an object in regularImages, so it can be switched, and as
        // an image in sprites, so its look can be changed.
        crosshair.regularImages.emplace_back(image.gameObject());
        crosshair.sprites[line++] = image;
    }
    crosshair.sprites[CrosshairReticle::kCenterDot] = RectImage(regular, "Dot");
    // The shotgun parts are kept as objects only and have no entry in sprites.
    for (const char* side : {"Left", "Right"})
        crosshair.shotgunImages.emplace_back(RectImage(regular, std::string("Shotgun") + side).gameObject());
    crosshair.circularImage = RectImage(regular, "Circle").gameObject();
    crosshair.rocketImage = RectImage(regular, "Rocket").gameObject();
    auto& custom = Child(parts, "Custom");
    custom.AddComponent<engine::RectTransform>();
    crosshair.rawImage = custom.AddComponent<engine::RawImage>();
    // The custom picture starts hidden, which leaves the built-in crosshair as the one shown by
    // default.
    custom.SetActive(false);
    // The style is set last, when every part is linked. Called earlier, it would meet references
    // that are still empty.
    crosshair.SetCrosshairStyle(static_cast<int>(CrosshairReticle::CrosshairStyle::Regular));
    return crosshair;
}

// Footsteps, take-off and landing, on every copy.
void BuildSteps(engine::GameObject& root, CharacterAnimatorManager& animatorManager, PlayerController& controller,
                engine::GameObject& model) {
    // The steps object hangs on the root and appears in none of Setup's lists, so Setup is not
    // told to remove or disable it on other clients' copies.
    auto& stepsObject = Child(root, "Steps");
    auto& steps = stepsObject.AddComponent<StepsManager>();
    auto clip = [](const char* name, float seconds) {
        return std::make_shared<engine::AudioClip>(engine::AudioClip{name, seconds});
    };
    steps.stepClip = clip("footsteps", 1.2f);
    steps.jumpClip = clip("jump", 0.3f);
    steps.landClip = clip("land", 0.3f);
    steps.characterAnimatorManager = animatorManager;
    steps.playerController = controller;
    // Steps follow the smoothed model and not the root, so the sounds match the body the viewer
    // sees moving.
    steps.smoothLocalPlayerTransform = model.transform();
}

// The player object every client holds a copy of: body with its hit volumes,
// camera rig, HUD and name tag.
void BuildPlayer(engine::GameObject& root) {
    root.SetTag("Player");
    root.AddComponent<services::realtime::NetworkTransformView>();
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.useGravity = false; // the movement model brings its own
    // Without this, a collision could tip the capsule over. Turning is left to the player's own
    // code.
    body.freezeRotation = true;
    body.mass = 100;
    // Hit volumes are triggers: shots find them, the body alone stands and collides.
    // The head stands out above the body, so a ray at head height meets the head first.
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    // The centre is half the height, so the capsule reaches from 0 to 2.2 and the root's origin
    // lies at the feet. Changing the height without the centre would sink or lift the player.
    capsule.center = {0, 1.1f, 0};
    capsule.radius = 0.5f;
    capsule.height = 2.2f;
    auto& headObject = Child(root, "Head");
    headObject.SetTag("Head");
    // With radius 0.3 the head reaches from 2.107 to 2.707. It overlaps the top of the 2.2 high
    // body by about 0.09 and stands out above it by about 0.5.
    headObject.transform().SetLocalPosition({0, 2.407f, 0});
    auto& headVolume = headObject.AddComponent<engine::SphereCollider>();
    headVolume.radius = 0.3f;
    headVolume.isTrigger = true;
    auto& legsObject = Child(root, "Legs");
    legsObject.SetTag("Legs");
    auto& legs = legsObject.AddComponent<engine::CapsuleCollider>();
    // Half the height is about 0.95, so this volume runs from about -0.37 to 1.53, starting a
    // little below the feet.
    legs.center = {0, 0.5803571f, 0};
    legs.radius = 0.45f;
    legs.height = 1.904834f;
    legs.isTrigger = true;

    auto& model = Child(root, "Gfx");
    auto& smoother = model.AddComponent<engine::PositionSmoother>();
    // The model trails the root through the smoother. What hangs on the model, such as the weapon
    // seen by others and the umbrella, moves smoothly, while the head, legs and camera pivot sit
    // on the root and follow its exact position.
    smoother.target = root.transform();
    auto& animatorManager = model.AddComponent<CharacterAnimatorManager>();
    animatorManager.animator = model.AddComponent<engine::Animator>();
    CharacterSkinManager& skins = CharacterSkinManager::BuildRig(model);
    auto& spine = Child(model, "Spine3");
    spine.transform().SetLocalPosition({0, 1.5f, 0});
    auto& globalWeaponHolder = Child(model, "GlobalWeaponHolder");
    // This holder is on the model and carries the weapon other players see. The owner's view uses
    // a second holder under the camera, so the two weapons can be shown independently.
    globalWeaponHolder.transform().SetLocalPosition({0.3f, 1.4f, 0.4f});
    auto& pivot = Child(root, "CameraParent");
    // Eye height, 1.7 above the feet. The skydive camera hangs on the same pivot, so its height
    // changes along with this value.
    pivot.transform().SetLocalPosition({0, 1.7f, 0});
    // The pivot takes the look's pitch; the kick sits under it, the crouch, the
    // aim pose, the sway and the crouch tilt each on their own holder below.
    auto& recoilHolder = Child(pivot, "Recoil");
    // The weapon's holders all lie below the camera, which itself lies below this one, so a kick
    // moves the view and the weapon in the hands together.
    auto& recoil = recoilHolder.AddComponent<Recoil>();
    recoil.recoilX = kRecoilX;
    recoil.recoilY = kRecoilY;
    recoil.recoilZ = kRecoilZ;
    recoil.snappiness = kRecoilSnappiness;
    recoil.returnSpeed = kRecoilReturnSpeed;
    auto& walkHolder = Child(recoilHolder, "CameraWalk");
    auto& cameraObject = Child(walkHolder, "PlayerCamera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    auto& weaponOffset = Child(cameraObject, "WeaponOffset");
    auto& swayHolder = Child(weaponOffset, "WeaponSway");
    auto& sway = swayHolder.AddComponent<WeaponSway>();
    auto& weaponTilt = Child(swayHolder, "WeaponTilt");
    auto& localWeaponHolder = Child(weaponTilt, "WeaponHolder");
    // The weapon camera has no offset of its own, so it stays in exactly the same pose as the
    // player camera. The sway gets both cameras.
    auto& weaponCamera = Child(cameraObject, "WeaponCamera").AddComponent<engine::Camera>();
    sway.cam = camera;
    sway.weaponCam = weaponCamera;
    // Under the pitch pivot, so looking down turns the skydive camera down and speeds the fall.
    auto& falling = Child(pivot, "FallingCamera");
    // At a level look this is 1.3 above the pivot and 4 behind it, so 3 above the feet. Looking
    // straight down swings the camera round the pivot to 4 above it and 1.3 ahead.
    falling.transform().SetLocalPosition({0, 1.3f, -4});
    auto& fallingView = falling.AddComponent<engine::Camera>();
    auto& fallingCamera = falling.AddComponent<FallingCamera>();
    fallingCamera.cam = fallingView;
    falling.SetActive(false);
    // The emote camera rests behind and above the head it looks out from; both sit on the root.
    auto& emoteFrom = Child(root, "EmoteCameraFrom");
    emoteFrom.transform().SetLocalPosition({0, 1.7f, 0});
    auto& emoteCameraObject = Child(root, "EmoteCamera");
    // The tag is the same as the player camera's. This object starts inactive, so only one of the
    // two is active when the player appears.
    emoteCameraObject.SetTag("MainCamera");
    // Measured from the point at the head, the camera is 0.4 to the side, 0.7 up and 3.2 back, a
    // distance of 3.3.
    emoteCameraObject.transform().SetLocalPosition({0.4f, 2.4f, -3.2f});
    auto& emoteCamera = emoteCameraObject.AddComponent<engine::Camera>();
    emoteCameraObject.AddComponent<engine::CavityEffect>();
    auto& emoteView = emoteCameraObject.AddComponent<ThirdPersonCamera>();
    emoteView.from = emoteFrom.transform();
    emoteView.layerMask = engine::LayerMask::GetMask("Default");
    emoteCameraObject.SetActive(false);
    auto& danceSource = model.AddComponent<engine::AudioSource>();
    // The source stays silent until a dance starts it, and its full spatial blend makes the sound
    // come from the body's position.
    danceSource.playOnAwake = false;
    danceSource.spatialBlend = 1;
    animatorManager.danceSource = danceSource;
    // The animator manager is given the first-person, emote and skydive cameras, which lets it
    // switch the view between them. The last two start inactive.
    animatorManager.fpsCamera = camera;
    animatorManager.tpsCamera = emoteCamera;
    animatorManager.fallingBrCamera = fallingView;
    animatorManager.parentPlayer = root.transform();
    auto& umbrellaRotator = Child(model, "UmbrellaRotator");
    // The umbrella has its own node under a rotator, so it can be shown or hidden without touching
    // the rotation, and turned whether it is visible or not.
    umbrellaRotator.transform().SetLocalPosition({0, 2.2f, 0});
    auto& umbrella = Child(umbrellaRotator, "Umbrella");

    auto& hud = Child(root, "HUD");
    // The HUD is part of every copy that is built and is listed in Setup for destruction on other
    // clients. References into it are then valid only on the owner's copy.
    hud.AddComponent<engine::Canvas>();
    auto& scaler = hud.AddComponent<engine::CanvasScaler>();
    auto& crosshairRoot = Child(hud, "Crosshair");
    CrosshairReticle& crosshair = BuildCrosshair(crosshairRoot);
    // The slot icons, and the battle-royale inventory editor shown while Left Alt is held.
    auto& icons = Child(hud, "WeaponIcons");
    std::vector<engine::Ref<WeaponGameplayIcon>> weaponIcons;
    auto& inventory = Child(hud, "Inventory");
    inventory.AddComponent<engine::RectTransform>();
    for (int i = 0; i < kWeaponSlots; ++i) {
        auto& slot = Child(icons, "Slot" + std::to_string(i));
        auto& icon = slot.AddComponent<WeaponGameplayIcon>();
        icon.image = slot.AddComponent<engine::Image>();
        // The rarity picture is in a list of its own, apart from the slot's icon, so it can be
        // switched on for battle royale alone.
        icon.enableForBr = {&Child(slot, "Rarity").AddComponent<engine::Image>()};
        weaponIcons.emplace_back(icon);
        auto& editorSlot = Child(inventory, "Slot" + std::to_string(i));
        editorSlot.AddComponent<engine::RectTransform>();
        auto& swap = editorSlot.AddComponent<InventorySwap>();
        // The editor slot carries the same index as the gameplay icon made in this pass, which
        // ties a swap in the editor to the right weapon.
        swap.myIndex = i;
        auto& editorIcon = Child(editorSlot, "Icon");
        editorIcon.AddComponent<engine::RectTransform>();
        swap.myChildImage = editorIcon.AddComponent<engine::Image>();
        swap.selectedItem = Child(editorSlot, "Selected");
        // No slot starts as selected.
        swap.selectedItem->SetActive(false);
    }
    // The editor is built along with the rest and kept inactive. PlayerInput gets it in alts
    // further down.
    inventory.SetActive(false);
    auto& healthRow = Child(hud, "Health");
    healthRow.AddComponent<engine::RectTransform>();
    auto& healthFill = Child(healthRow, "Icon").AddComponent<engine::Image>();
    auto& healthValue = Child(healthRow, "Value").AddComponent<engine::Text>();
    auto& hitVignette = Child(hud, "HitVignette").AddComponent<engine::Image>();
    auto& shield = Child(hud, "ShieldPanel");
    shield.SetActive(false);
    auto& protectedVignette = Child(hud, "SpawnProtectedVignette");
    // Nothing keeps a reference to the label or the fade, so they can be reached only through
    // their parent, by name or by order. Renaming or reordering them needs care.
    Child(protectedVignette, "Label").AddComponent<engine::RectTransform>();
    Child(protectedVignette, "Fade").AddComponent<engine::Image>();
    auto& protectedTxt = Child(hud, "SpawnProtectionText").AddComponent<engine::Text>();
    std::vector<engine::Ref<DamageCircle>> damageCircles;
    for (int i = 0; i < 4; ++i) {
        auto& circle = Child(hud, "DamageCircle" + std::to_string(i));
        auto& marker = circle.AddComponent<DamageCircle>();
        // The markers measure from the root, which holds the player's true position, and not from
        // the smoothed model.
        marker.me = root.transform();
        damageCircles.push_back(&marker);
        // All four circles start hidden and are reused, so there is no new object for each hit.
        circle.SetActive(false);
    }
    std::vector<engine::Ref<Hitmark>> hitmarks;
    for (int i = 0; i < kHitmarks; ++i) {
        auto& markObject = Child(hud, "Hitmark" + std::to_string(i));
        auto& mark = markObject.AddComponent<Hitmark>();
        // The text and picture are linked before the mark is switched off, so it is complete when
        // it is first activated.
        mark.damageTxt = Child(markObject, "Damage").AddComponent<engine::Text>();
        mark.images = {&Child(markObject, "Cross").AddComponent<engine::Image>()};
        hitmarks.push_back(&mark);
        markObject.SetActive(false);
    }
    auto& ammo = Child(hud, "Ammo");
    auto& ammoTxt = Child(ammo, "Value").AddComponent<engine::Text>();
    auto& bottomTip = Child(hud, "BottomTip");
    auto& reloadTip = Child(bottomTip, "Text").AddComponent<engine::Text>();
    auto& reloadBar = Child(hud, "ReloadBar");
    reloadBar.SetActive(false);
    auto& generalTip = Child(hud, "GeneralTip");
    auto& generalTipTxt = Child(generalTip, "Text").AddComponent<engine::Text>();
    auto& onShot = Child(hud, "OnShotPanel");
    onShot.SetActive(false);
    auto& killPopupObject = Child(hud, "OnKilledUI");
    auto& killPopup = killPopupObject.AddComponent<OnKilledUI>();
    killPopup.scoreTxt = Child(killPopupObject, "Score").AddComponent<engine::Text>();
    killPopup.specialMessageTxt = Child(killPopupObject, "SpecialMessage").AddComponent<engine::Text>();
    // Only the object is switched off. Shooter holds the component and can still reach it to show
    // a kill.
    killPopupObject.SetActive(false);
    auto& sniperMask = Child(hud, "SniperMask");
    sniperMask.SetActive(false);
    // The scope pictures show with the scope overlay.
    auto& scope = Child(sniperMask, "SniperScope");
    // As with the vignette's children, no reference is kept to this picture. Setup receives only
    // the scope's transform and has to find "Default" and "Custom" beneath it.
    Child(scope, "Default");
    auto& customScope = Child(scope, "Custom");
    customScope.AddComponent<engine::RawImage>();
    customScope.SetActive(false);

    auto& tag = Child(root, "NameTag");
    // The tag floats at 2.9, just clear of the head volume, which ends at about 2.7.
    tag.transform().SetLocalPosition({0, 2.9f, 0});
    tag.AddComponent<CameraFacingBillboard>();
    auto& nick = Child(tag, "NickName").AddComponent<engine::Text>();
    auto& levelRow = Child(tag, "LevelRow");
    levelRow.AddComponent<engine::RectTransform>();
    // The row's layout is handed to Setup together with the level text, so it can be arranged
    // again once the text and its width change.
    auto& rowLayout = levelRow.AddComponent<engine::LayoutGroup>();
    auto& level = Child(levelRow, "Level").AddComponent<engine::Text>();
    auto& overheadBar = Child(tag, "HealthBar");
    auto& overheadLerp = Child(overheadBar, "Lerp");
    auto& overheadFill = Child(overheadBar, "Fill");
    auto& protectedMark = Child(tag, "SpawnProtectionMark");
    protectedMark.SetActive(false);

    auto& shooter = root.AddComponent<Shooter>();
    shooter.cam = camera;
    shooter.weaponCamera = weaponCamera;
    // This holder lies under the player camera and the global one under the model. Setup removes
    // the camera on other clients and hides the model from the owner, so each viewer is left with
    // one of the two weapons.
    shooter.localWeaponParent = localWeaponHolder.transform();
    shooter.globalWeaponParent = globalWeaponHolder.transform();
    shooter.weaponOffsetParent = weaponOffset.transform();
    shooter.sniperMask = sniperMask;
    shooter.crosshair = crosshair;
    shooter.ammoTxt = ammoTxt;
    shooter.reloadTipTxt = reloadTip;
    shooter.reloadingImage = reloadBar;
    shooter.generalTipTxt = generalTipTxt;
    shooter.onShotPanel = onShot;
    shooter.onKilledUI = killPopup;
    shooter.characterAnimatorManager = animatorManager;
    // Shooter and the animator manager refer to each other. The manager was made first, so its
    // side of the link has to wait until here.
    animatorManager.shooter = shooter;
    shooter.characterSkinManager = skins;
    shooter.weaponIcons = weaponIcons;
    shooter.myCapsuleCollider = capsule;
    // Shooter takes the head as a transform and the legs as a collider, while Health below takes
    // both as objects. A change to either volume has to suit both users.
    shooter.head = headObject.transform();
    shooter.legs = legs;
    shooter.hitmarks = hitmarks;
    shooter.overrideSpine3 = spine.transform();
    shooter.cameraHolder = cameraObject.transform();
    // Mind the names: weaponHolder gets the WeaponTilt object. The object called WeaponHolder is
    // one level lower and goes to localWeaponParent and offsetVozadaruzi.
    shooter.weaponHolder = weaponTilt.transform();
    shooter.offsetVozadaruzi = localWeaponHolder.transform();
    shooter.crosshairParent = crosshairRoot.transform();
    auto& team = root.AddComponent<TeamMember>();
    // The player has a single TeamMember, shared by Shooter and PlayerController, so both see the
    // same team.
    shooter.teamMember = team;

    auto& health = root.AddComponent<Health>();
    health.shooter = shooter;
    health.cam = camera;
    health.healthTxt = healthValue;
    health.healthFill = healthFill;
    health.hitVignette = hitVignette;
    health.shieldPanel = shield;
    // Spawn protection is shown in two places: the vignette and text on the HUD for the player,
    // and a mark above the name tag for everyone else. Setup removes one or the other, so on any
    // copy only part of these references stays valid.
    health.spawnProtectedVignette = protectedVignette;
    health.spawnProtectedTxt = protectedTxt;
    health.spawnProtectedGO = protectedMark;
    health.globalHealthFill = overheadFill.transform();
    health.globalHealthLerpFill = overheadLerp.transform();
    health.head = headObject;
    health.legs = legsObject;
    // These are the parts that others see apart from the model itself: the weapon in the hands and
    // the name tag.
    health.globalGfx = {globalWeaponHolder, tag};
    health.damageCircles = damageCircles;
    // The death screens: each names the template the death camera shows.
    auto deathScreen = [&root](const char* templateName) -> engine::GameObject& {
        // The object stays empty, and its name is what counts. The match scene registers the real
        // screens under the same TEMPLATE_NAME constants, so a different name here would lead to
        // no screen.
        auto& screen = Child(root, templateName);
        screen.SetActive(false);
        return screen;
    };
    health.backInCanvas = deathScreen(BackInCanvas::TEMPLATE_NAME);
    health.battleRoyaleBackInCanvas = deathScreen(BattleRoyaleBackInCanvas::TEMPLATE_NAME);
    health.vozadaruziBackInCanvas = deathScreen(VozadaruziBackInCanvas::TEMPLATE_NAME);

    // The body falls loose only when it dies on another client: its limbs stay
    // stiff and out of the physics until then.
    auto& ragdoll = root.AddComponent<RagdollPlayer>();
    ragdoll.myShooter = shooter;
    ragdoll.globalAnimator = animatorManager.animator;
    ragdoll.characterParent = model.transform();
    // The head and leg volumes serve living players only and are turned off once the body goes
    // loose, while the limb volumes listed below are turned on.
    ragdoll.colliders_disableForRagdolls = {headVolume, legs};
    for (const char* limb : {"Hips", "Chest"}) {
        auto& bone = Child(model, std::string("Ragdoll") + limb);
        // The hips sit at 1.0 and the chest at 1.5. With a height of 0.6 they cover 0.7 to 1.3 and
        // 1.2 to 1.8, so they overlap by 0.1. The first letter alone picks the height, so another
        // limb name needs its own case.
        bone.transform().SetLocalPosition({0, limb[0] == 'H' ? 1.0f : 1.5f, 0});
        auto& boneVolume = bone.AddComponent<engine::CapsuleCollider>();
        boneVolume.radius = 0.25f;
        boneVolume.height = 0.6f;
        boneVolume.SetEnabled(false);
        auto& boneBody = bone.AddComponent<engine::Rigidbody>();
        // A kinematic body ignores forces, so the limbs stay with the animated model until the
        // ragdoll releases them.
        boneBody.isKinematic = true;
        ragdoll.colliders_enableForRagdolls.emplace_back(boneVolume);
        ragdoll.rbs_enableForRagdolls.emplace_back(boneBody);
    }

    auto& input = root.AddComponent<PlayerInput>();
    auto& controller = root.AddComponent<PlayerController>();
    // Input and controller need each other, so both exist before either is linked. The parts built
    // earlier, such as Shooter, the animator manager and the sway, get their input link here for
    // the same reason.
    input.playerController = controller;
    input.shooter = shooter;
    shooter.playerInput = input;
    animatorManager.playerInput = input;
    sway.playerInput = input;
    sway.shooter = shooter;
    input.ammoPanel = ammo;
    input.healthRectTransform = healthRow.GetComponent<engine::RectTransform>();
    // Input gets the crosshair's outer object, and the reticle below it keeps its own active state
    // when the outer one is switched.
    input.crosshairParentParent = crosshairRoot;
    input.alts = {inventory};
    // There are only three key labels against five weapon slots, so an index into this list has to
    // stay below 3.
    for (int i = 0; i < 3; ++i) input.weaponKeyTxts.push_back(&Child(hud, "WeaponKey" + std::to_string(i)).AddComponent<engine::Text>());
    // The controller moves with the solid capsule. The head and leg triggers block nothing and are
    // not passed to it.
    controller.myCollider = capsule;
    controller.teamMember = team;
    controller.shooter = shooter;
    controller.recoil = recoil;
    // The kick and the controller refer to each other, so this link had to wait for the
    // controller.
    recoil.playerController = controller;
    controller.crosshair = crosshair;
    // The speed lines hang on the player camera, so they disappear with it on other clients'
    // copies.
    controller.fastPS = Child(cameraObject, "SpeedLines").AddComponent<ParticleSystemExtension>();
    controller.playerInput = input;
    // The controller turns this pivot for the look's pitch, not the camera itself, so the kick and
    // crouch holders in between can add their own movement.
    controller.playerCameraParent = pivot.transform();
    controller.playerCamera = camera;
    controller.rb = body;
    controller.characterAnimatorManager = animatorManager;
    controller.umbrellaGfx = umbrella;
    controller.umbrellaRotator = umbrellaRotator.transform();
    fallingCamera.playerController = controller;

    // The walk effect needs the body, Shooter and the controller, so it is added here although its
    // holder was made with the camera rig.
    auto& walk = walkHolder.AddComponent<CameraWalk>();
    walk.cam = camera;
    walk.rb = body;
    walk.shooter = shooter;
    walk.playerController = controller;
    pivot.AddComponent<SmoothPlayerCamera>().controller = controller;
    auto& speedometer = hud.AddComponent<Speedometer>();
    speedometer.rb = body;
    // The component is on the HUD and its text on a child, so both go when the HUD is destroyed.
    speedometer.text = Child(hud, "Speedometer").AddComponent<engine::Text>();
    // This has to follow the creation of the controller and the animator manager, since the steps
    // keep references to both.
    BuildSteps(root, animatorManager, controller, model);

    // Setup comes last because its lists name parts from every stage above. A new part that should
    // differ between the owner and other clients has to be entered in one of these lists.
    auto& setup = root.AddComponent<Setup>();
    setup.gfxSmoothPosition = smoother;
    setup.hudCanvases = {scaler};
    // The limb volumes are left out, as they start disabled and belong to the ragdoll.
    setup.myColliders = {capsule, headVolume, legs};
    setup.myCamera = camera;
    setup.fallingCamera = fallingCamera;
    setup.sniperScopeParent = scope.transform();
    setup.nickNameTxt = nick;
    setup.levelTxt = level;
    setup.levelLayoutGroup = rowLayout;
    setup.rb = body;
    // These four sit on the root or on holders above the player camera, so destroying the camera
    // object would not remove them. They have to be disabled by name.
    setup.disableForOthers = {controller, input, recoil, walk};
    // Destroying the camera object also takes the weapon holders, the sway, the weapon camera and
    // the speed lines below it. Code that runs on other clients' copies must check its references
    // to any of these and to HUD parts.
    setup.destroyForOthersGO = {hud, cameraObject, emoteCameraObject, emoteFrom};
    setup.destroyForMeGO = {tag};
    // The model is hidden and not destroyed for the owner, because the animator manager, the
    // smoother and the dance sound sit on it and are still needed.
    setup.hideForMeGO = {model};
    setup.layerable = {model, headObject, legsObject};
}

// A weapon on the ground as a hologram, with its label shown while looked at.
void BuildPickableWeapon(engine::GameObject& root) {
    root.SetTag("PickableWeapon");
    auto& volume = root.AddComponent<engine::BoxCollider>();
    volume.size = {1, 1, 1};
    // As a trigger the weapon can be found by rays and overlap tests but does not block anyone
    // walking over it.
    volume.isTrigger = true;
    auto& pickup = root.AddComponent<PickableWeapon>();
    // Each pickup gets its own material, so a change made to one hologram does not show on the
    // others.
    auto hologram = std::make_shared<engine::Material>();
    hologram->name = hologram->shader = "Hologram";
    pickup.hologramMaterial = hologram;
    pickup.weaponParent = Child(root, "WeaponParent").transform();
    pickup.toColor = Child(root, "Glow").AddComponent<engine::Image>();
    auto& label = Child(root, "Canvas");
    label.transform().SetLocalPosition({0, 1.2f, 0});
    label.AddComponent<engine::Canvas>();
    label.AddComponent<CameraFacingBillboard>();
    // The label's background and line are coloured as a pair, separately from the glow on the
    // ground, which has a field of its own.
    pickup.toColorUI = {&Child(label, "Background").AddComponent<engine::Image>(),
                        &Child(label, "Line").AddComponent<engine::Image>()};
    pickup.weaponNameTxt = Child(label, "WeaponName").AddComponent<engine::Text>();
    pickup.weaponAmmoTxt = Child(label, "WeaponAmmo").AddComponent<engine::Text>();
    pickup.weaponMiniTitleTxt = Child(label, "WeaponMiniTitle").AddComponent<engine::Text>();
    pickup.myCanvas = label;
    // The label starts hidden, and the pickup reaches it through myCanvas.
    label.SetActive(false);
}

// The free camera of a client that watches instead of playing.
void BuildSpectateCamera(engine::GameObject& root) {
    root.AddComponent<engine::Camera>();
    root.AddComponent<SpectateCamera>();
}

// The position is relative to the button's anchor. Callers get the component back and can go on
// configuring it, as the dance button does.
MobileGameButton& Button(engine::GameObject& root, const std::string& name, engine::Vector2 position) {
    auto& object = Child(root, name);
    object.AddComponent<engine::RectTransform>().anchoredPosition = position;
    return object.AddComponent<MobileGameButton>();
}

// The phone's touch controls: the move stick, the action buttons and the weapon slots.
void BuildMobileControls(engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    auto& controls = root.AddComponent<MobileControls>();
    auto& stick = Child(root, "MoveJoystick");
    // Only the stick is given a size here. The buttons get a position alone.
    stick.AddComponent<engine::RectTransform>().sizeDelta = {220, 220};
    controls.moveJoystick = stick.AddComponent<engine::Joystick>();
    controls.shootButton = Button(root, "Shoot", {-300, 200});
    controls.jumpButton = Button(root, "Jump", {-150, 350});
    controls.crouchButton = Button(root, "Crouch", {-400, 100});
    controls.reloadButton = Button(root, "Reload", {-250, 450});
    controls.pauseButton = Button(root, "Pause", {-80, -60});
    auto& dance = Button(root, "Dance", {-500, 100});
    // The dance button also acts as a small stick: it is flagged as one and given the knob as the
    // part that moves with the finger.
    dance.isVisualJoystick = true;
    auto& knob = Child(dance.gameObject(), "Knob");
    dance.joystickMoveable = &knob.AddComponent<engine::RectTransform>();
    controls.danceButton = dance;
    // The four buttons step left by 80, from -600 to -840. The array gives the loop below access
    // by slot index, while the controls keep each button in a field of its own.
    MobileGameButton* slots[] = {&Button(root, "Weapon1", {-600, 60}), &Button(root, "Weapon2", {-680, 60}),
                                 &Button(root, "Weapon3", {-760, 60}), &Button(root, "Weapon4", {-840, 60})};
    controls.weapon1Button = *slots[0];
    controls.weapon2Button = *slots[1];
    controls.weapon3Button = *slots[2];
    controls.weapon4Button = *slots[3];
    // Each slot's icon and name sit on its button, so an empty slot hides the button too;
    // the extra slot has no button of its own.
    for (int i = 0; i < kWeaponSlots; ++i) {
        // Slots 0 to 3 use their button's object. Slot 4 gets a plain object on the root named
        // "Slot4", so both lists still end up with five entries.
        engine::GameObject& slot = i < 4 ? slots[i]->gameObject() : Child(root, "Slot" + std::to_string(i));
        // Icon and name are appended in step, so the same index gives both for a slot.
        controls.weaponImages.push_back(&Child(slot, "Icon").AddComponent<engine::Image>());
        controls.weaponTxts.push_back(&Child(slot, "Name").AddComponent<engine::Text>());
    }
}

} // namespace

// Names are registered without first testing them with Has, so a second call on the same registry
// hands it names it already holds.
void RegisterPlayerTemplates(engine::TemplateRegistry& registry) {
    registry.Register(NetworkManager::PLAYER_TEMPLATE, BuildPlayer);
    registry.Register(NetworkManager::SPECTATE_CAMERA_TEMPLATE, BuildSpectateCamera);
    registry.Register(PlayerInput::kMobileControlsTemplate, BuildMobileControls);
    registry.Register(PickableWeapon::TEMPLATE_NAME, BuildPickableWeapon);
    // The projectiles go into the same registry as the player, so a caller that registers the
    // player has what its weapons fire as well.
    RegisterProjectileTemplates(registry);
}

} // namespace zarn
