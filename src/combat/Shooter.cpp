#include "combat/Shooter.h"

#include "combat/AimableWeapon.h"
#include "combat/Bomb.h"
#include "combat/BurstWeapon.h"
#include "combat/ExplosiveBarrel.h"
#include "combat/Flamethrower.h"
#include "combat/Grenade.h"
#include "combat/Hitmark.h"
#include "combat/Knife.h"
#include "combat/Minigun.h"
#include "combat/PickableWeapon.h"
#include "combat/RocketLauncher.h"
#include "combat/Shotgun.h"
#include "combat/Sniper.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponRecord.h"
#include "combat/WorldBomb.h"
#include "combat/WorldHitmark.h"
#include "data/PlayerDataStore.h"
#include "economy/MissionManager.h"
#include "editor/MapBuilder.h"
#include "engine/Camera.h"
#include "engine/CapsuleCollider.h"
#include "engine/Collider.h"
#include "engine/Cursor.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/PostProcessLayer.h"
#include "engine/RaycastHit.h"
#include "engine/RectTransform.h"
#include "engine/Rigidbody.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "menus/ChatManager.h"
#include "modes/BRChest.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/GunGameProgress.h"
#include "modes/GunGameTopPanel.h"
#include "modes/LeaderboardManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/CharacterAnimatorManager.h"
#include "player/CrosshairReticle.h"
#include "player/CharacterSkinManager.h"
#include "player/CursorController.h"
#include "player/Health.h"
#include "player/JumpPad.h"
#include "player/KeybindManager.h"
#include "shell/PlatformDetector.h"
#include "player/PlayerInput.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/NetworkTransformView.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "services/tween/Tweens.h"
#include "shell/AudioManager.h"
#include "shell/CameraFacingBillboard.h"
#include "shell/DebugNew.h"
#include "front/ScreenTransition.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace zarn {

namespace {

using services::realtime::NetworkView;
using services::realtime::RpcInfo;
using services::realtime::RpcTarget;
using services::realtime::Value;

constexpr int kReloadKeyBinding = 3;
constexpr float kParkourRespawnAfter = 3;
constexpr float kSwitchShotDelay = 0.12f;
constexpr float kTrickSniperDamage = 450;
constexpr float kRayNoHitLength = 100;
constexpr float kSpreadScale = 0.0005f;
constexpr int kTerrorists = 2; // team code of "t", the attacking side
constexpr int kKillMoney = 200;
constexpr float kOwnerTeleportStep = 0.05f;
constexpr float kOtherTeleportStep = 0.1f;
constexpr int kVehicleLayer = 2;

const std::array<int, Shooter::kSlots> kTrickLoadout{30, 2, 10, -1, -1};
const std::array<int, Shooter::kSlots> kBattleRoyaleLobbyLoadout{9, 6, 37, -1, -1};
const std::array<int, Shooter::kSlots> kBattleRoyaleLandingLoadout{37, -1, -1, -1, -1};

const WeaponCarrierData* Catalogue() {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    return carrier && carrier->data ? carrier->data.get() : nullptr;
}

float Now() { return engine::Time::Current().time; }

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->SetActive(active);
}

// The parent object of a text: the line it is shown on.
engine::GameObject* LineOf(const engine::Ref<engine::Text>& text) {
    engine::Text* t = text.get();
    engine::Transform* parent = t ? t->transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

bool ReadPoints(const Value& value, std::vector<engine::Vector3>& out) {
    const Value::Array* list = value.If<Value::Array>();
    if (!list || list->empty() || list->size() > static_cast<size_t>(Shooter::kMaxShotPoints)) return false;
    out.clear();
    for (const Value& v : *list) {
        const engine::Vector3* p = v.If<engine::Vector3>();
        if (!p) return false;
        out.push_back(*p);
    }
    return true;
}

Value::Array PointsValue(const std::vector<engine::Vector3>& points) {
    Value::Array out;
    out.reserve(points.size());
    for (const engine::Vector3& p : points) out.emplace_back(p);
    return out;
}

// The family member a catalogue record's template carries.
Weapon& AddWeaponOf(engine::GameObject& object, WeaponRecord::Family family) {
    using F = WeaponRecord::Family;
    switch (family) {
    case F::BurstWeapon: return object.AddComponent<BurstWeapon>();
    case F::Minigun: return object.AddComponent<Minigun>();
    case F::Flamethrower: return object.AddComponent<Flamethrower>();
    case F::Knife: return object.AddComponent<Knife>();
    case F::Grenade: return object.AddComponent<Grenade>();
    case F::Bomb: return object.AddComponent<Bomb>();
    case F::AimableWeapon: return object.AddComponent<AimableWeapon>();
    case F::Sniper: return object.AddComponent<Sniper>();
    case F::RocketLauncher: return object.AddComponent<RocketLauncher>();
    case F::Shotgun: return object.AddComponent<Shotgun>();
    case F::Weapon: break;
    }
    return object.AddComponent<Weapon>();
}


WorldBomb* PlantedBomb() {
    SearchAndDestroyManager* rounds = SearchAndDestroyManager::Instance();
    return rounds ? rounds->currentWorldBomb.get() : nullptr;
}

void Refuse(const std::string& method, const std::string& why) {
    DebugNew::LogWarning("Shooter." + method + ": " + why + ", call ignored");
}

bool IsFinite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

// ---- Lookups ----

std::string Shooter::HitTagName(int hitTagNameIndex) {
    if (hitTagNameIndex < 0 || hitTagNameIndex >= static_cast<int>(kHitTagNames.size())) return "";
    return kHitTagNames[static_cast<size_t>(hitTagNameIndex)];
}

const WeaponRecord* Shooter::WeaponAt(int weaponIndex) {
    const WeaponCarrierData* data = Catalogue();
    if (!data || weaponIndex < 0 || weaponIndex >= static_cast<int>(data->allWeapons.size())) return nullptr;
    return data->allWeapons[static_cast<size_t>(weaponIndex)].get();
}

int Shooter::MagazineOf(int weaponIndex) {
    const WeaponRecord* record = WeaponAt(weaponIndex);
    return record && !record->HasUnlimitedAmmo() ? record->maxAmmo : -1;
}

int Shooter::CurrentModeId() const {
    const GameModePtr& mode = NetworkManager::currentGameMode();
    return mode ? mode->id : GameMode::DEFAULT_ID;
}

int Shooter::GetCurrentAmmo() const {
    int slot = currentLocalWeaponIndex();
    if (slot < 0 || slot >= static_cast<int>(localWeaponAmmos.size())) return 0;
    return localWeaponAmmos[static_cast<size_t>(slot)];
}

// ---- Lifecycle ----

void Shooter::Awake() {
    NetworkView* view = networkView();
    isMine = view && view->IsMine();
    if (view) RegisterRemoteCalls(*view);
    ReadInstantiationData(view);
    TakeStandingVolumes();
    if (isMine) SetUpOwnLoadout();
}

void Shooter::Start() {
    startedAt = Now();
    if (NetworkView* view = networkView()) {
        const Value::Array& data = view->InstantiationData();
        if (data.size() > 4 && data[4].Is<double>()) spawnTime = *data[4].If<double>();
    }
    if (!isMine) return;
    StartOwnHud();
    if (!BattleRoyaleManager::Instance()) return;
    if (BattleRoyaleManager::GameIsRunning()) {
        OnSpawnedBattleRoyale();
    } else {
        selectedWeaponIndexes() = kBattleRoyaleLobbyLoadout;
        UpdateWeaponUIAndSetIndex0();
    }
}

void Shooter::ReadInstantiationData(const NetworkView* view) {
    static const Value::Array kNone;
    const Value::Array& data = view ? view->InstantiationData() : kNone;
    auto intAt = [&data](size_t i) { return i < data.size() && data[i].Is<int>() ? *data[i].If<int>() : 0; };
    myClassIndex = intAt(0);
    mySkinIndex = intAt(1);
    myHatIndex = intAt(3);
    if (const WeaponCarrierData* catalogue = Catalogue()) {
        if (myClassIndex < 0 || myClassIndex >= static_cast<int>(catalogue->classes.size())) {
            DebugNew::LogWarning("Shooter: class " + std::to_string(myClassIndex) + " is not in the catalogue");
            myClassIndex = 0;
        }
        if (myHatIndex < WeaponCarrier::NO_HAT || myHatIndex >= static_cast<int>(catalogue->allHats.size())) {
            DebugNew::LogWarning("Shooter: hat " + std::to_string(myHatIndex) + " is not in the catalogue");
            myHatIndex = WeaponCarrier::NO_HAT;
        }
    }
    if (mySkinIndex < 0) {
        DebugNew::LogWarning("Shooter: skin " + std::to_string(mySkinIndex) + " is not a skin");
        mySkinIndex = 0;
    }
    ApplyCharacterSkin();
}

void Shooter::SetUpOwnLoadout() {
    auto& loadout = selectedWeaponIndexes();
    const int mode = CurrentModeId();
    isGunGame() = mode == GameMode::GUN_GAME_ID;
    const services::realtime::Room* room = services::realtime::RealtimeClient::Current().CurrentRoom();
    const Value* customMap = room ? room->CustomProperties().Find(std::string(NetworkManager::CUSTOM_MAP_ID_KEY_FOR_INROOM)) : nullptr;
    if (customMap && !customMap->IsNull() && !(customMap->Is<std::string>() && customMap->AsString().empty())) {
        StartCoroutine(IenuWaitForMapSettings());
    } else if (isGunGame()) {
        // The ladder's progress view comes with the gun-game work.
        const GameModePtr& gunGame = NetworkManager::currentGameMode();
        int step = currentGunGameWeaponIndex();
        int w = -1;
        if (gunGame && step >= 0 && step < static_cast<int>(gunGame->weaponList.size()))
            if (const WeaponCarrierData* catalogue = Catalogue())
                w = WeaponCarrier::FindIndexByName(catalogue->allWeapons, gunGame->weaponList[static_cast<size_t>(step)]);
        // A ladder without this step, or naming no catalogue weapon, keeps the loadout.
        if (w >= 0) loadout = {w, w, w, -1, -1};
        else DebugNew::LogWarning("Shooter: gun-game step " + std::to_string(step) + " names no weapon");
    } else if (mode == GameMode::TRICK_ID) {
        loadout = kTrickLoadout;
    }
    UpdateWeaponUIAndSetIndex0();
}

void Shooter::StartOwnHud() {
    ScreenTransition::OnPlayerSpawned();
    if (SearchAndDestroyManager::Instance() && offsetVozadaruzi) offsetVozadaruzi->SetLocalPosition({0.14f, -0.05f, 0.02f});
    MapInfo::parkourGameFinished() = false;
    engine::PlayerPrefs& prefs = engine::World::Require().prefs();
    const bool farView = BattleRoyaleManager::Instance() || CurrentModeId() == GameMode::PARKOUR_ID;
    SetRenderDistance(farView ? 1800 : prefs.GetFloat("renderDistance", 270));
    if (PlatformDetector::isMobile()) CursorController::LockCursor(true);
    const bool renderWeapon = prefs.GetInt("renderWeapon", 1) == 1;
    if (weaponCamera) weaponCamera->SetEnabled(renderWeapon);
    if (!renderWeapon && cam)
        if (auto* post = cam->GetComponent<engine::PostProcessLayer>()) post->SetEnabled(true);
    if (MapInfo* match = MapInfo::instance(); match && !match->worldHitmarks.empty()) worldHitmarks = match->worldHitmarks;
    isInspectTip = engine::Random::Current().value() > 0.5f;
    everMoved() = prefs.GetInt("moved", 0) == 1 || PlatformDetector::isMobile();
    if (!everMoved()) ShowGeneralTip(kMoveTip);
    if (LeaderboardManager* board = LeaderboardManager::Instance()) board->crosshairParent = crosshairParent;
}

engine::Routine Shooter::IenuWaitForMapSettings() {
    co_await engine::WaitUntil([] { return MapBuilder::currentMapSettings() != nullptr; });
    const MapSettings* settings = MapBuilder::currentMapSettings();
    const auto& forced = settings->forceWeapons;
    if (forced.empty() || forced[0] == MapSettings::NO_FORCED_WEAPON) co_return;
    auto at = [&forced](size_t i) { return i < forced.size() ? forced[i] : -1; };
    selectedWeaponIndexes() = {at(0), at(1), at(2), -1, -1};
    UpdateWeaponUIAndSetIndex0();
}

void Shooter::RebuildMagazines() {
    const auto& loadout = selectedWeaponIndexes();
    localWeaponAmmos.assign(loadout.size(), -1);
    localMaxWeaponAmmos.assign(loadout.size(), -1);
    for (size_t i = 0; i < loadout.size(); ++i)
        localWeaponAmmos[i] = localMaxWeaponAmmos[i] = MagazineOf(loadout[i]);
}

void Shooter::UpdateWeaponUIAndSetIndex0() {
    RebuildMagazines();
    SetWeapon(selectedWeaponIndexes()[0] == -1 ? 1 : 0, true);
    // The slot icons of the HUD come with the HUD work.
}

void Shooter::FillSlot(int slot, int weaponIndex, int ammo) {
    auto s = static_cast<size_t>(slot);
    selectedWeaponIndexes()[s] = weaponIndex;
    localMaxWeaponAmmos[s] = MagazineOf(weaponIndex);
    localWeaponAmmos[s] = ammo != -1 ? ammo : localMaxWeaponAmmos[s];
}

// ---- Loadout changes (owner) ----

void Shooter::GiveWeapon(int onLocalSlotIndex, int weaponIndex, int ammo) {
    if (!isMine) return;
    int slot = onLocalSlotIndex < 0 ? currentLocalWeaponIndex() : onLocalSlotIndex;
    // The loadout has five slots; a slot beyond them or a weapon outside the
    // catalogue would corrupt the magazines.
    if (!SlotIsValid(slot) || !WeaponAt(weaponIndex)) {
        DebugNew::LogError("Shooter.GiveWeapon: slot " + std::to_string(slot) + " or weapon " +
                           std::to_string(weaponIndex) + " out of range");
        return;
    }
    FillSlot(slot, weaponIndex, ammo);
    SetWeapon(slot, true);
    if (auto* input = GetComponent<PlayerInput>()) input->OnInventoryChanged();
}

void Shooter::RemoveWeapon(int onLocalSlotIndex) {
    if (!isMine || !SlotIsValid(onLocalSlotIndex)) return;
    auto& loadout = selectedWeaponIndexes();
    auto s = static_cast<size_t>(onLocalSlotIndex);
    loadout[s] = -1;
    localWeaponAmmos[s] = localMaxWeaponAmmos[s] = 0;
    if (onLocalSlotIndex == 3 && loadout[4] != -1) {
        loadout[3] = loadout[4];
        loadout[4] = -1;
        localWeaponAmmos[3] = localMaxWeaponAmmos[3] = -1;
    }
    SetWeapon(1, true);
    if (auto* input = GetComponent<PlayerInput>()) input->OnInventoryChanged();
}

void Shooter::SetBomb(bool giveBomb, bool isPlanting) {
    if (!isMine) return;
    if (giveBomb) {
        // The notice "You have the bomb." comes with the bomb-defuse round work.
        FillSlot(2, kBombWeapon, -1);
    } else {
        SearchAndDestroyManager* rounds = SearchAndDestroyManager::Instance();
        if (isPlanting && rounds && rounds->currentGameState != SearchAndDestroyManager::GameState::RoundEnd)
            if (auto* me = services::realtime::RealtimeClient::Current().LocalPlayer())
                me->SetCustomProperties({{"plantedBomb", 1}});
        // Moving the round to BombPlanted comes with the bomb-defuse round work.
        FillSlot(2, kKnifeWeapon, -1);
    }
    if (giveBomb || isPlanting) SetWeapon(2, true);
    if (auto* input = GetComponent<PlayerInput>()) input->OnInventoryChanged();
}

void Shooter::NewVozaDaruziRoundStarted(std::vector<int>* useWeapons, int planterId, int myTeam) {
    if (!isMine) return;
    int team = myTeam;
    if (team == TeamMember::kNoTeam && teamMember) team = teamMember->thisTeamCode;
    const bool attacking = team == kTerrorists;
    std::vector<int> fallback;
    std::vector<int>& weapons = useWeapons ? *useWeapons : fallback;
    if (!useWeapons) fallback = {-1, attacking ? 11 : 8, 3, -1, -1};
    if (weapons.size() < 3) weapons.resize(3, -1);
    NetworkView* view = networkView();
    weapons[2] = view && planterId == view->OwnerActorNr() ? kBombWeapon : kKnifeWeapon;
    auto& loadout = selectedWeaponIndexes();
    for (size_t i = 0; i < loadout.size(); ++i) loadout[i] = i < weapons.size() ? weapons[i] : -1;
    RebuildMagazines();
    SetWeapon(1, true);
}

void Shooter::OnSpawnedBattleRoyale() {
    if (!isMine) return;
    selectedWeaponIndexes() = kBattleRoyaleLandingLoadout;
    RebuildMagazines();
    SetWeapon(0, true);
}

void Shooter::OnClassChangedExternally(int newClass, int localWeaponIndexToSet) {
    if (!isMine) return;
    if (Health* health = GetComponent<Health>()) {
        const WeaponCarrierData* catalogue = Catalogue();
        if (catalogue && newClass >= 0 && newClass < static_cast<int>(catalogue->classes.size()) &&
            catalogue->classes[static_cast<size_t>(newClass)])
            health->OnMaxHpChanged(catalogue->classes[static_cast<size_t>(newClass)]->health);
    }
    const auto& loadout = selectedWeaponIndexes();
    for (size_t i = 0; i < 3; ++i) localWeaponAmmos[i] = localMaxWeaponAmmos[i] = MagazineOf(loadout[i]);
    if (NetworkView* view = networkView())
        view->RPC("RPCOnClassChanged", RpcTarget::All, newClass, WeaponCarrier::currentSkinIndex(),
                  PlayerDataStore::GetInt("hat", WeaponCarrier::NO_HAT));
    SetWeapon(localWeaponIndexToSet < 0 ? currentLocalWeaponIndex() : localWeaponIndexToSet, true);
    if (auto* input = GetComponent<PlayerInput>()) input->OnClassChangedExternally();
}

void Shooter::HandleInventorySwap(int indexA, int indexB) {
    if (!isMine || !SlotIsValid(indexA) || !SlotIsValid(indexB)) return;
    auto a = static_cast<size_t>(indexA), b = static_cast<size_t>(indexB);
    std::swap(selectedWeaponIndexes()[a], selectedWeaponIndexes()[b]);
    std::swap(localWeaponAmmos[a], localWeaponAmmos[b]);
    std::swap(localMaxWeaponAmmos[a], localMaxWeaponAmmos[b]);
    SetWeapon(indexB, true);
    if (auto* input = GetComponent<PlayerInput>()) input->OnInventoryChanged();
}

// ---- Switching ----

Weapon* Shooter::MakeWeapon(int weaponIndex, engine::Transform& parent) {
    const WeaponRecord* record = WeaponAt(weaponIndex);
    if (!record) return nullptr;
    auto& object = gameObject().world().CreateGameObject(record->name + "(Clone)");
    object.transform().SetParent(&parent, false);
    Weapon& weapon = AddWeaponOf(object, record->family);
    Weapon::Configure(weapon, *record);
    weapon.myShooter = this;
    return &weapon;
}

void Shooter::SetWeapon(int localweaponIndex, bool force) {
    if (!isMine) return;
    PlayerInput* input = GetComponent<PlayerInput>();
    if (input) input->ResetAim();
    // A pending ground pickup refuses the switch once pickups exist.
    const auto& loadout = selectedWeaponIndexes();
    int slot = localweaponIndex;
    if (!SlotIsValid(slot) || loadout[static_cast<size_t>(slot)] == -1) return;
    if (slot == currentLocalWeaponIndex() && !force) {
        if (slot != 3 || loadout[4] == -1) return;
        slot = 4;
    }
    const int weaponIndex = loadout[static_cast<size_t>(slot)];
    const WeaponRecord* record = WeaponAt(weaponIndex);
    if (!record) {
        DebugNew::LogError("Shooter.SetWeapon: weapon " + std::to_string(weaponIndex) + " is not in the catalogue");
        return;
    }
    const int skinIndex = PlayerDataStore::GetInt("weapon" + std::to_string(weaponIndex) + "skin", -1);

    if (currentReload) StopCoroutine(currentReload);
    currentReload = {};
    SetActive(reloadingImage, false);
    isReloading = false;
    engine::World::Require().prefs().SetInt(kLastWeaponPref, slot);

    if (Weapon* old = currentLocalWeapon.get()) {
        if (auto* bomb = dynamic_cast<Bomb*>(old)) bomb->StopPlant();
        old->Die();
    }
    engine::Transform& holder = localWeaponParent ? *localWeaponParent : transform();
    Weapon* weapon = MakeWeapon(weaponIndex, holder);
    currentLocalWeapon = weapon;

    const WeaponCarrierData* catalogue = Catalogue();
    if (skinIndex >= 0 && catalogue && skinIndex < static_cast<int>(catalogue->allWeaponSkins.size())) {
        const auto& skin = catalogue->allWeaponSkins[static_cast<size_t>(skinIndex)];
        if (skin) weapon->SetSkin(true, skin->isTextureRaw, skin->skinName);
    } else if (!TextHelpers::IsBlank(weapon->defaultSkinName)) {
        weapon->SetSkin(true, true, weapon->defaultSkinName);
    }
    weapon->weaponOffsetParent = weaponOffsetParent;
    weapon->currentCameras = {cam, weaponCamera};
    weapon->isLocal = true;
    weapon->sniperMask = sniperMask;
    weapon->crosshair = crosshair;
    weapon->transform().SetLocalPosition({0, 0, 0});
    // The hands take the character's body texture once character skins are built.

    currentLocalWeaponIndex() = slot;
    currentFireRate = weapon->fireRate;
    currentRange = weapon->maxDistance;
    currentDamage = CurrentModeId() == GameMode::TRICK_ID && dynamic_cast<Sniper*>(weapon)
                        ? static_cast<int>(kTrickSniperDamage)
                        : weapon->damage;
    currentReloadTime = weapon->reloadTime;
    changeWeaponTimer = Now() + weapon->changeWeaponTimerAdd;
    shootingTimer = Now() + kSwitchShotDelay;

    lastRequestedAimWhenImpossible() = kNoAimRequest;
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound("gunpickup");
    ShowBottomTip(GetCurrentAmmo() == 0 && !PlatformDetector::isMobileWeb());
    WriteAmmoText();
    // The crosshair takes the weapon's style once the crosshair styles are built.
    weapon->gameObject().SetLayerRecursively(kWeaponLayer);

    if (PlatformDetector::isMobile() && input) {
        const bool aims = dynamic_cast<AimableWeapon*>(weapon) || dynamic_cast<RocketLauncher*>(weapon);
        const bool sniper = dynamic_cast<Sniper*>(weapon) != nullptr;
        input->OnMobileSetWeapon(aims ? (CurrentModeId() != GameMode::BOMB_DEFUSE_ID || sniper) : sniper);
    }

    if (NetworkView* view = networkView()) {
        services::realtime::RealtimeClient::Current().RemoveBufferedRPCs(*view, "RPCSetWeapon");
        view->RPC("RPCSetWeapon", RpcTarget::OthersBuffered, weaponIndex, skinIndex);
    }
}

void Shooter::RPCSetWeapon(int weaponIndex, int skinIndex) {
    if (!WeaponAt(weaponIndex)) {
        DebugNew::LogWarning("Shooter.RPCSetWeapon: weapon " + std::to_string(weaponIndex) + " ignored");
        return;
    }
    if (Weapon* old = currentGlobalWeapon.get()) engine::World::Require().Destroy(old->gameObject());
    currentGlobalWeapon = nullptr;
    engine::Transform* holder = globalWeaponParent.get();
    if (!holder) return;
    std::vector<engine::Transform*> children = holder->Children();
    for (engine::Transform* child : children) engine::World::Require().Destroy(child->gameObject());

    Weapon* weapon = MakeWeapon(weaponIndex, *holder);
    currentGlobalWeapon = weapon;
    const WeaponCarrierData* catalogue = Catalogue();
    if (skinIndex != -1 && catalogue && !catalogue->allWeaponSkins.empty()) {
        int last = static_cast<int>(catalogue->allWeaponSkins.size()) - 1;
        const auto& skin = catalogue->allWeaponSkins[static_cast<size_t>(std::clamp(skinIndex, 0, last))];
        if (skin) weapon->SetSkin(true, skin->isTextureRaw, skin->skinName);
    } else if (!TextHelpers::IsBlank(weapon->defaultSkinName)) {
        weapon->SetSkin(true, true, weapon->defaultSkinName);
    }
    weapon->isLocal = false;

    engine::Vector3 pose;
    bool posed = true;
    if (dynamic_cast<Knife*>(weapon)) pose = {-0.12f, -0.03f, 1.48f};
    else if (dynamic_cast<Grenade*>(weapon)) pose = {0.64f, 1.43f, -0.25f};
    else if (dynamic_cast<Bomb*>(weapon)) pose = {-0.16f, 0.28f, 0.15f};
    else posed = false;
    if (posed)
        if (engine::GameObject* model = weapon->GetFirstWeaponRendererObject())
            model->transform().SetLocalPosition(pose);
    if (engine::GameObject* hands = weapon->handsModel.get()) engine::World::Require().Destroy(*hands);
    weapon->transform().SetLocalPosition({0, 0, 0});
    // The character's hold animation follows weaponType once the animator relay is built.
}

void Shooter::RPCOnClassChanged(int newClass, int skinIndex, int hatIndex) {
    const WeaponCarrierData* catalogue = Catalogue();
    const bool classOk = !catalogue || (newClass >= 0 && newClass < static_cast<int>(catalogue->classes.size()));
    const bool hatOk =
        !catalogue || (hatIndex >= WeaponCarrier::NO_HAT && hatIndex < static_cast<int>(catalogue->allHats.size()));
    if (!classOk || !hatOk || skinIndex < 0) {
        DebugNew::LogWarning("Shooter.RPCOnClassChanged: class " + std::to_string(newClass) + ", skin " +
                             std::to_string(skinIndex) + ", hat " + std::to_string(hatIndex) + " ignored");
        return;
    }
    myClassIndex = newClass;
    mySkinIndex = skinIndex;
    myHatIndex = hatIndex;
    ApplyCharacterSkin();
}

void Shooter::ApplyCharacterSkin() {
    if (auto* skins = GetComponentInChildren<CharacterSkinManager>(true)) skins->SetCharacterSkin(mySkinIndex, myHatIndex, false);
}

// ---- Reload ----

void Shooter::StartReload() {
    // A running reload stays the remembered one, so a switch can still stop it.
    if (isReloading) return;
    currentReload = StartCoroutine(IenuReload(currentReloadTime));
}

engine::Routine Shooter::IenuReload(float reloadTime) {
    ShowBottomTip(false);
    const int slot = currentLocalWeaponIndex();
    if (slot < 0 || slot >= static_cast<int>(localWeaponAmmos.size())) co_return;
    const int m = localWeaponAmmos[static_cast<size_t>(slot)];
    const int c = localMaxWeaponAmmos[static_cast<size_t>(slot)];
    Weapon* weapon = currentLocalWeapon.get();
    if (weapon)
        for (int i = 0; i < c - m && i < static_cast<int>(weapon->bulletAddReloadTimes.size()); ++i)
            reloadTime += weapon->bulletAddReloadTimes[static_cast<size_t>(i)];
    if (m >= c || isReloading || !weapon) co_return;

    weapon->Reload(m);
    SetActive(reloadingImage, true);
    isReloading = true;
    const float start = reloadTime;
    float remaining = reloadTime;
    while (remaining > 0) {
        if (engine::GameObject* bar = reloadingImage.get()) {
            engine::Vector3 scale = bar->transform().localScale();
            scale.x = remaining / start;
            bar->transform().SetLocalScale(scale);
        }
        co_await engine::NextFrame{};
        remaining -= engine::Time::Current().deltaTime;
    }
    SetActive(reloadingImage, false);
    isReloading = false;
    currentReload = {};
    localWeaponAmmos[static_cast<size_t>(slot)] = localMaxWeaponAmmos[static_cast<size_t>(slot)];
    WriteAmmoText();
    if (Weapon* now = currentLocalWeapon.get()) now->EndReload();
}

void Shooter::ParkourModeRespawn() {
    NetworkView* view = networkView();
    if (Health* health = GetComponent<Health>()) health->LocalDie(view ? view->Owner() : nullptr, this, "", true);
}

// ---- HUD lines ----

void Shooter::ShowBottomTip(bool show) {
    if (engine::GameObject* line = LineOf(reloadTipTxt)) line->SetActive(show);
}

void Shooter::WriteAmmoText() {
    engine::Text* text = ammoTxt.get();
    int slot = currentLocalWeaponIndex();
    if (!text || slot < 0 || slot >= static_cast<int>(localWeaponAmmos.size())) return;
    std::string line = "<color=white>" + std::to_string(localWeaponAmmos[static_cast<size_t>(slot)]) + "</color>/" +
                       std::to_string(localMaxWeaponAmmos[static_cast<size_t>(slot)]);
    for (size_t at = line.find("-1"); at != std::string::npos; at = line.find("-1", at + 1)) line.replace(at, 2, "-");
    text->text = line;
}

// ---- Per-frame input (owner) ----

void Shooter::Update() {
    UpdateNeck();
    if (!isMine) return;
    SendNeck();
    const engine::Input& keys = engine::Input::Current();
    if (keys.anyKeyDown) lastAnyKeyTime = Now();
    UpdateTeamSwitch(keys);
    UpdateGeneralTip();
    UpdateLookRays(keys);
    UpdateCrouchEasing();
    FlushHeadshots();
    PlayerInput* input = GetComponent<PlayerInput>();
    if (!input || !input->isActiveAndEnabled()) return;
    UpdateWeaponInput(*input);
    UpdateSwitchingInput(*input);
}

void Shooter::UpdateWeaponInput(PlayerInput& input) {
    bool pressed = false, released = false;
    bool held = input.Shooting(pressed, released);
    bool aim = input.Aiming();
    Weapon* weapon = currentLocalWeapon.get();
    if (PlatformDetector::isMobile()) {
        pressed = held;
        if (weapon && weapon->holdToAim) aim = held;
        if (weapon && weapon->shootOnRelease) {
            pressed = held = released;
        } else if (!held) {
            pressed = held = PlayerController::aimAssistInAction();
        }
    }
    if (input.Inspect() && !isReloading && weapon) weapon->Inspect();
    if (!held && lastIsShooting) {
        if (weapon) weapon->OnUserMouseUp();
        if (NetworkView* view = networkView()) view->RPC("RpcOnMouseUp", RpcTarget::Others);
    }
    weapon = currentLocalWeapon.get();
    if (weapon && ((pressed && !weapon->holdToShoot) || (held && weapon->holdToShoot)) && Now() > shootingTimer)
        Shoot(1);
    weapon = currentLocalWeapon.get();
    if (weapon) {
        const bool aimable = dynamic_cast<AimableWeapon*>(weapon) != nullptr;
        if (aim && !isReloading && !(aimable && SearchAndDestroyManager::Instance())) weapon->Aim();
        else weapon->StopAim();
    }
    lastIsShooting = held;
}

void Shooter::UpdateSwitchingInput(PlayerInput& input) {
    const auto& loadout = selectedWeaponIndexes();
    const bool free = !isGunGame() && !currentATV;
    engine::Input& keys = engine::Input::Current();
    float scroll = !PlayerInput::isChatFocused() ? keys.mouseScrollDelta.y : 0;
    if (scroll > 0) ++currentMouseWheelWeaponIndex;
    else if (scroll < 0) --currentMouseWheelWeaponIndex;
    else if (keys.GetButtonDown("LB")) --currentMouseWheelWeaponIndex;
    else if (keys.GetButtonDown("RB")) ++currentMouseWheelWeaponIndex;
    currentMouseWheelWeaponIndex = std::clamp(currentMouseWheelWeaponIndex, 0, kSlots - 1);
    if (loadout[static_cast<size_t>(currentMouseWheelWeaponIndex)] == -1) --currentMouseWheelWeaponIndex;
    if (currentMouseWheelWeaponIndex != lastMouseWheelWeaponIndex && free)
        SetWeapon(currentMouseWheelWeaponIndex, false);

    if (free) {
        if (input.FirstWeaponDown()) SetWeapon(0, false);
        else if (input.SecondWeaponDown()) SetWeapon(1, false);
        else if (input.ThirdWeaponDown()) SetWeapon(2, false);
        else if (input.ForthWeaponDown()) SetWeapon(3, false);
    }
    if (input.Reload() && !currentATV) {
        if (CurrentModeId() == GameMode::PARKOUR_ID && Now() - startedAt > kParkourRespawnAfter) {
            lastParkourRespawnKeyPressed = Now();
            ParkourModeRespawn();
        } else {
            StartReload();
        }
    }
    lastMouseWheelWeaponIndex = currentMouseWheelWeaponIndex;
}

// ---- Firing (owner) ----

engine::Vector3 Shooter::CameraPosition() const {
    return cam ? cam->transform().position() : transform().position();
}

engine::Vector3 Shooter::CameraForward() const {
    return cam ? cam->transform().forward() : transform().forward();
}

bool Shooter::SameTeam(const NetworkView& view) const {
    const TeamMember* theirs = view.gameObject().GetComponent<TeamMember>();
    const TeamMember* mine = teamMember.get();
    return theirs && theirs->HasTeam() && mine && mine->HasTeam() && theirs->thisTeamCode == mine->thisTeamCode;
}

float Shooter::GetMultiFromRaycastHit(const engine::RaycastHit& hit, NetworkView*& otherView) {
    otherView = nullptr;
    engine::GameObject* object = hit.gameObject();
    if (!object) return 0;
    if (auto* own = object->GetComponent<NetworkView>()) {
        otherView = own;
        return 1;
    }
    engine::Transform* parent = object->transform().parent();
    NetworkView* view = parent ? parent->gameObject().GetComponent<NetworkView>() : nullptr;
    if (!view) return 0;
    otherView = view;
    if (object->tag() == "Head") return 1.5f;
    if (object->tag() == "Legs") return 0.5f;
    return 0;
}

float Shooter::CalculateDamageByDistance(float currentDistance, float minDistance, float maxDistance,
                                         float maxDamage) {
    // A weapon whose fall-off has no length does full damage up to it and none beyond.
    if (!(maxDistance > minDistance)) return currentDistance <= minDistance ? maxDamage : 0;
    float d = std::clamp(currentDistance, minDistance, maxDistance);
    return (1 - (d - minDistance) / (maxDistance - minDistance)) * maxDamage;
}

void Shooter::Shoot(int recursiveBurst) {
    if (isReloading || Now() < changeWeaponTimer) return;
    Weapon* weapon = currentLocalWeapon.get();
    const int slot = currentLocalWeaponIndex();
    if (!weapon || slot < 0 || slot >= static_cast<int>(localWeaponAmmos.size())) return;
    int& magazine = localWeaponAmmos[static_cast<size_t>(slot)];
    if (magazine == 0) {
        StartReload();
        return;
    }
    const bool mobile = PlatformDetector::isMobile();
    const int mode = CurrentModeId();
    if (!mobile) {
        engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
        engine::Cursor::SetVisible(false);
    }
    if (magazine != -1) {
        if (mode != GameMode::TRICK_ID) --magazine;
        if (magazine > 0 || mobile) {
            ShowBottomTip(false);
        } else {
            ShowBottomTip(true);
            if (engine::Text* tip = reloadTipTxt.get())
                tip->text = "[" + PlayerInput::ConvertToShortString(KeybindManager::currentKeys()[kReloadKeyBinding]) +
                            "] Reload";
        }
    }
    // A grenade's slot is spent at the throw, so drawing it again before the
    // slot is emptied can neither throw nor reload another one.
    if (dynamic_cast<Grenade*>(weapon)) magazine = localMaxWeaponAmmos[static_cast<size_t>(slot)] = 0;
    WriteAmmoText();
    shootingTimer = Now() + 1 / currentFireRate;
    // The camera and crosshair kick come with the recoil work.
    if (Health* health = GetComponent<Health>()) {
        health->lastHitOrShotTime = Now();
        health->TryStartHealthRegen();
    }

    const bool noFlash = dynamic_cast<Knife*>(weapon) || dynamic_cast<Flamethrower*>(weapon) ||
                         dynamic_cast<Bomb*>(weapon) || dynamic_cast<Grenade*>(weapon);
    SetActive(onShotPanel, !noFlash);
    StartCoroutine(IenuOnShotPanel());

    float spread = 0;
    if (mode != GameMode::TRICK_ID)
        if (auto* controller = GetComponent<PlayerController>())
            spread = controller->currentInstability * (weapon->isAiming ? 0.5f : 1);
    engine::Random& random = engine::Random::Current();
    auto spreadDir = [&random, spread](engine::Vector3 forward) {
        float r1 = random.Range(-spread, spread);
        float r2 = random.Range(-spread, spread);
        float r3 = random.Range(-spread, spread);
        return forward + engine::Vector3{r1, r2, r3} * kSpreadScale;
    };
    const engine::Vector3 origin = CameraPosition();
    const engine::Vector3 forward = CameraForward();
    auto* shotgun = dynamic_cast<Shotgun*>(weapon);
    const engine::Vector3 dir = shotgun ? forward : spreadDir(forward);

    std::vector<engine::Vector3> points{origin + dir * kRayNoHitLength};
    std::vector<engine::Vector3> normals{engine::Vector3{0, 0, 0}};
    engine::RaycastHit centre;
    const bool centreHit = engine::Physics::Raycast(origin, dir, centre, currentRange, shootLayerMask);

    int target = -1;
    int hitPart = -1;
    float damage = static_cast<float>(currentDamage);
    float distance = std::numeric_limits<float>::max();
    // A shotgun's pellets count only on the player they hit: damage and nearest
    // distance per view, the shot's target taking its own.
    struct Pellets {
        int damage = 0;
        float distance = std::numeric_limits<float>::max();
    };
    std::map<int, Pellets> pellets;
    int pelletShare = 0;
    bool anyHit = centreHit;
    auto takeTarget = [this, &target](const NetworkView& view) {
        if (target == -1) target = view.ViewID();
        if (SameTeam(view)) target = -1;
    };

    if (shotgun) {
        if (!SearchAndDestroyManager::Instance())
            if (auto* controller = GetComponent<PlayerController>()) controller->ImpactForce(-forward.normalized());
        const int n = std::max(1, shotgun->bulletsPerShot);
        pelletShare = static_cast<int>(static_cast<float>(currentDamage) / static_cast<float>(n));
        damage = 0;
        for (int i = 0; i < n - 1; ++i) {
            const engine::Vector3 side = spreadDir(forward);
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(origin, side, hit, currentRange, shootLayerMask)) {
                anyHit = true;
                points.push_back(hit.point);
                normals.push_back(hit.normal);
                NetworkView* view = nullptr;
                float m = GetMultiFromRaycastHit(hit, view);
                if (view) {
                    takeTarget(*view);
                    Pellets& p = pellets[view->ViewID()];
                    p.distance = std::min(p.distance, hit.distance);
                    p.damage += static_cast<int>(static_cast<float>(pelletShare) * m);
                }
            } else {
                points.push_back(origin + side * kRayNoHitLength);
                normals.push_back({0, 0, 0});
            }
        }
        // Pellets that met only side targets score as body hits.
        if (!pellets.empty()) lastHitTag = kHitTagNames[0];
    }

    if (centreHit) {
        points[0] = centre.point;
        normals[0] = centre.normal;
        // Chickens, barrels, flags, balls and eggs answer shots once the side games are built.
        engine::GameObject* object = centre.gameObject();
        NetworkView* own = object ? object->GetComponent<NetworkView>() : nullptr;
        engine::Transform* parent = object ? object->transform().parent() : nullptr;
        NetworkView* above = !own && parent ? parent->gameObject().GetComponent<NetworkView>() : nullptr;
        float c = 1;
        bool counted = false;
        if (own) {
            takeTarget(*own);
            counted = true;
            lastHitTag = kHitTagNames[0];
            hitPart = 0;
        } else if (above) {
            takeTarget(*above);
            if (object->tag() == "Head") {
                counted = true;
                lastHitTag = kHitTagNames[1];
                hitPart = 1;
                c = 1.5f;
            } else if (object->tag() == "Legs") {
                counted = true;
                lastHitTag = kHitTagNames[2];
                hitPart = 2;
                c = 0.5f;
            }
        } else if (engine::Rigidbody* body = centre.rigidbody()) {
            float strength = (body->mass * 30 + 10) * damage * 0.027f;
            body->AddForce((forward + engine::Vector3{0, 0.56f, 0}) * strength, engine::ForceMode::Impulse);
        }
        NetworkView* view = own ? own : above;
        if (view) {
            if (shotgun) {
                Pellets& p = pellets[view->ViewID()];
                if (counted) p.distance = std::min(p.distance, centre.distance);
                p.damage += static_cast<int>(c * static_cast<float>(pelletShare));
            } else {
                if (counted) distance = std::min(distance, centre.distance);
                damage = std::trunc(c * damage);
            }
        }
    }
    if (shotgun) {
        auto it = pellets.find(target);
        damage = it != pellets.end() ? static_cast<float>(it->second.damage) : 0;
        distance = it != pellets.end() ? it->second.distance : std::numeric_limits<float>::max();
    }
    (void)anyHit;

    const float r = random.Range(0.93f, 1.07f);
    weapon->Shoot(points, normals, dir, true, true);
    if (gameRunning)
        if (NetworkView* view = networkView()) {
            int sent = static_cast<int>(
                r * CalculateDamageByDistance(distance, weapon->minDistance, weapon->maxDistance, damage));
            view->RPC("RPCShoot", RpcTarget::All, PointsValue(points), PointsValue(normals), target, sent, hitPart);
        }

    if (recursiveBurst >= 0)
        if (auto* burst = dynamic_cast<BurstWeapon*>(currentLocalWeapon.get()))
            StartCoroutine(IenuShootAgain(1 / burst->bulletBurstFireRate, recursiveBurst - 1));
}

engine::Routine Shooter::IenuShootAgain(float afterTime, int burstRecursive) {
    co_await engine::WaitForSecondsRealtime{afterTime};
    Shoot(burstRecursive);
}

engine::Routine Shooter::IenuOnShotPanel() {
    co_await engine::WaitForSecondsRealtime{0.02f};
    SetActive(onShotPanel, false);
}

// ---- Remote calls ----

bool Shooter::FromOwner(const RpcInfo& info, const char* method) const {
    NetworkView* view = networkView();
    if (view && info.senderActor == view->OwnerActorNr()) return true;
    DebugNew::LogWarning(std::string("Shooter.") + method + ": ignored a call from actor " +
                         std::to_string(info.senderActor) + ", who does not own the view");
    return false;
}

void Shooter::RegisterRemoteCalls(NetworkView& view) {
    view.RegisterRpc("RPCShoot", *this, [this](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, "RPCShoot")) return;
        std::vector<engine::Vector3> ats, normals;
        if (args.size() != 5 || !ReadPoints(args[0], ats) || !ReadPoints(args[1], normals) ||
            ats.size() != normals.size() || !args[2].Is<int>() || !args[3].Is<int>() || !args[4].Is<int>()) {
            DebugNew::LogWarning("Shooter.RPCShoot: malformed shot ignored");
            return;
        }
        RPCShoot(ats, normals, args[2].AsInt(), args[3].AsInt(), args[4].AsInt());
    });
    view.RegisterRpc("RpcOnMouseUp", *this, [this](const Value::Array&, const RpcInfo& info) {
        if (FromOwner(info, "RpcOnMouseUp")) RpcOnMouseUp();
    });
    view.RegisterRpc("RPCSetWeapon", *this, [this](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, "RPCSetWeapon")) return;
        if (args.size() != 2 || !args[0].Is<int>() || !args[1].Is<int>()) {
            DebugNew::LogWarning("Shooter.RPCSetWeapon: malformed call ignored");
            return;
        }
        RPCSetWeapon(args[0].AsInt(), args[1].AsInt());
    });
    view.RegisterRpc("RPCOnClassChanged", *this, [this](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, "RPCOnClassChanged")) return;
        if (args.size() != 3 || !args[0].Is<int>() || !args[1].Is<int>() || !args[2].Is<int>()) {
            DebugNew::LogWarning("Shooter.RPCOnClassChanged: malformed call ignored");
            return;
        }
        RPCOnClassChanged(args[0].AsInt(), args[1].AsInt(), args[2].AsInt());
    });
    view.RegisterRpc(kEnsureKillRpc, *this, [this](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, kEnsureKillRpc)) return;
        if (args.size() != 1 || !args[0].Is<int>()) {
            DebugNew::LogWarning("Shooter.RPCEnsureKill: malformed call ignored");
            return;
        }
        RPCEnsureKill(args[0].AsInt());
    });
    // A blast: [damage or damages, showFeedback, target ids], every value in range.
    auto readBlast = [](const Value::Array& args, bool perTarget, std::vector<int>& damages, bool& feedback,
                        std::vector<int>& ids) {
        if (args.size() != 3 || !args[1].Is<bool>() || !args[2].Is<Value::IntArray>()) return false;
        if (perTarget) {
            if (!args[0].Is<Value::IntArray>()) return false;
            damages = *args[0].If<Value::IntArray>();
        } else {
            if (!args[0].Is<int>()) return false;
            damages = {args[0].AsInt()};
        }
        ids = *args[2].If<Value::IntArray>();
        feedback = args[1].AsBool();
        if (ids.empty() || ids.size() > static_cast<size_t>(kMaxShotPoints)) return false;
        return std::all_of(damages.begin(), damages.end(), [](int d) { return d >= 0 && d <= Health::MAX_AMOUNT; });
    };
    view.RegisterRpc("RPCExplosiveDamage", *this, [this, readBlast](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, "RPCExplosiveDamage")) return;
        std::vector<int> damages, ids;
        bool feedback = false;
        if (!readBlast(args, false, damages, feedback, ids)) {
            DebugNew::LogWarning("Shooter.RPCExplosiveDamage: malformed call ignored");
            return;
        }
        RPCExplosiveDamage(damages[0], feedback, ids);
    });
    view.RegisterRpc("RPCBarrelExplosiveDamage", *this,
                     [this, readBlast](const Value::Array& args, const RpcInfo& info) {
                         if (!FromOwner(info, "RPCBarrelExplosiveDamage")) return;
                         std::vector<int> damages, ids;
                         bool feedback = false;
                         if (!readBlast(args, true, damages, feedback, ids)) {
                             DebugNew::LogWarning("Shooter.RPCBarrelExplosiveDamage: malformed call ignored");
                             return;
                         }
                         RPCBarrelExplosiveDamage(damages, feedback, ids);
                     });
    view.RegisterRpc("RPCForceGameEndedForAll", *this, [this](const Value::Array&, const RpcInfo& info) {
        if (FromOwner(info, "RPCForceGameEndedForAll")) RPCForceGameEndedForAll();
    });
    RegisterRelays(view);
}

void Shooter::RegisterRelays(NetworkView& view) {
    // A call without arguments, taken from the owner only.
    auto plain = [this, &view](const char* method, void (Shooter::*handler)()) {
        view.RegisterRpc(method, *this, [this, method, handler](const Value::Array& args, const RpcInfo& info) {
            if (!FromOwner(info, method)) return;
            if (!args.empty()) return Refuse(method, "unexpected arguments");
            (this->*handler)();
        });
    };
    // A call with one bool, taken from the owner only.
    auto flag = [this, &view](const char* method, void (Shooter::*handler)(bool)) {
        view.RegisterRpc(method, *this, [this, method, handler](const Value::Array& args, const RpcInfo& info) {
            if (!FromOwner(info, method)) return;
            if (args.size() != 1 || !args[0].Is<bool>()) return Refuse(method, "malformed");
            (this->*handler)(args[0].AsBool());
        });
    };
    auto shortName = [](const Value& v) {
        const std::string* name = v.If<std::string>();
        return name && !name->empty() && name->size() <= kMaxAnimatorName ? name : nullptr;
    };
    plain("RPCEndOfDance", &Shooter::RPCEndOfDance);
    plain("RPCDefuseBomb", &Shooter::RPCDefuseBomb);
    plain("RPCStopDefuseBomb", &Shooter::RPCStopDefuseBomb);
    flag("RPCSetAirState", &Shooter::RPCSetAirState);
    flag("RPCSetCrouch", &Shooter::RPCSetCrouch);
    view.RegisterRpc("RPCInitiateDance", *this, [this, shortName](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, "RPCInitiateDance")) return;
        const std::string* name = args.size() == 1 ? shortName(args[0]) : nullptr;
        if (!name) return Refuse("RPCInitiateDance", "no emote name");
        RPCInitiateDance(*name);
    });
    view.RegisterRpc("RPCSetAnimatorBoolForEveryone", *this,
                     [this, shortName](const Value::Array& args, const RpcInfo& info) {
                         if (!FromOwner(info, "RPCSetAnimatorBoolForEveryone")) return;
                         const std::string* name = args.size() == 2 ? shortName(args[0]) : nullptr;
                         if (!name || !args[1].Is<bool>()) return Refuse("RPCSetAnimatorBoolForEveryone", "malformed");
                         RPCSetAnimatorBoolForEveryone(*name, args[1].AsBool());
                     });
    view.RegisterRpc("RPCSetAnimatorLayerWeightForEveryone", *this, [this](const Value::Array& args,
                                                                          const RpcInfo& info) {
        if (!FromOwner(info, "RPCSetAnimatorLayerWeightForEveryone")) return;
        const int* layer = args.size() == 2 ? args[0].If<int>() : nullptr;
        const float* weight = args.size() == 2 ? args[1].If<float>() : nullptr;
        if (!layer || !weight || *layer < 0 || *layer >= kAnimatorLayers || !(*weight >= 0 && *weight <= 1))
            return Refuse("RPCSetAnimatorLayerWeightForEveryone",
                          "layer or weight out of range (" + (args.empty() ? std::string() : args[0].ToString()) + ")");
        RPCSetAnimatorLayerWeightForEveryone(*layer, *weight);
    });
    view.RegisterRpc("RPCJumpPad", *this, [this](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, "RPCJumpPad")) return;
        if (args.size() != 1 || !args[0].Is<int>()) return Refuse("RPCJumpPad", "malformed");
        RPCJumpPad(args[0].AsInt());
    });
    view.RegisterRpc("RPCTeleportTo", *this, [this](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, "RPCTeleportTo")) return;
        const engine::Vector3* position = args.size() == 2 ? args[0].If<engine::Vector3>() : nullptr;
        const engine::Quaternion* rotation = args.size() == 2 ? args[1].If<engine::Quaternion>() : nullptr;
        if (!position || !rotation || !IsFinite(*position) ||
            !(std::isfinite(rotation->x) && std::isfinite(rotation->y) && std::isfinite(rotation->z) &&
              std::isfinite(rotation->w)))
            return Refuse("RPCTeleportTo", "position or rotation out of range");
        RPCTeleportTo(*position, *rotation);
    });
    // Any client may set off a barrel: the rocket of a shooter who died explodes on another client.
    view.RegisterRpc("RPCExplodeBarrel", *this, [this](const Value::Array& args, const RpcInfo&) {
        const std::string* barrel = args.size() == 2 ? args[0].If<std::string>() : nullptr;
        const double* at = args.size() == 2 ? args[1].If<double>() : nullptr;
        if (!barrel || barrel->empty() || !at || !std::isfinite(*at)) return Refuse("RPCExplodeBarrel", "malformed");
        RPCExplodeBarrel(*barrel, *at);
    });
    view.RegisterRpc(kNeckStream, *this, [this](const Value::Array& args, const RpcInfo& info) {
        if (isMine || !FromOwner(info, kNeckStream)) return;
        const int* pitch = args.size() == 1 ? args[0].If<int>() : nullptr;
        if (!pitch || *pitch < -kMaxNeckPitch || *pitch > kMaxNeckPitch) return Refuse(kNeckStream, "pitch out of range");
        neckNetworkXRotation = *pitch;
    });
}

void Shooter::RpcOnMouseUp() {
    if (Weapon* weapon = currentGlobalWeapon.get()) weapon->OnUserMouseUp();
}

void Shooter::RPCShoot(const std::vector<engine::Vector3>& ats, const std::vector<engine::Vector3>& hitNormals,
                       int targetId, int damage, int hitTagNameIndex) {
    if (ats.empty() || ats.size() != hitNormals.size()) return;
    if (Health* own = GetComponent<Health>()) own->OnShoot();
    if (!isMine)
        if (Weapon* global = currentGlobalWeapon.get(); global && !dynamic_cast<Bomb*>(global))
            global->Shoot(ats, hitNormals, transform().forward(), false, false);
    if (targetId == -1 || damage < 1) return;
    NetworkView* view = NetworkView::Find(targetId);
    Health* health = view ? view->gameObject().GetComponent<Health>() : nullptr;
    if (!health) return;
    if (health->IsSpawnProtected()) {
        if (engine::GameObject* line = LineOf(generalTipTxt)) {
            generalTipTxt->text = kSpawnProtectedTip;
            line->SetActive(true);
        }
        return;
    }
    const std::string tag = HitTagName(hitTagNameIndex);
    Weapon* held = isMine ? currentLocalWeapon.get() : currentGlobalWeapon.get();
    if (dynamic_cast<RocketLauncher*>(held)) return;
    NetworkView* mine = networkView();
    health->TakeHealth(true, damage, tag, mine ? mine->Owner() : nullptr, this, ats[0]);
    if (isMine) OnHitted(damage, health, lastHitTag);
}

// ---- Kill credit (owner) ----

namespace {

constexpr const char* kKillStreakFormat =
    "<color=white>{0}</color><color=#bfbfbf> is on a <color=#d6b300>{1}</color> Kill Streak</color>";

const std::array<Shooter::KillRow, 24> kKillRows{{
    {50, "DOUBLE KILL", false},
    {60, "TRIPLE KILL", true},
    {70, "QUADRA KILL", false},
    {80, "<color=red>PENTA</color> KILL", true},
    {90, "<color=red>HEXA</color> KILL", false},
    {100, "<color=red>HEPTA</color> KILL", true},
    {110, "<color=red>OCTA</color> KILL", false},
    {120, "<color=red>NONA</color> KILL", false},
    {130, "<color=red>DECA</color> KILL", true},
    {140, "<color=red>UNDECIMA</color> KILL", false},
    {150, "<color=red>DUODECIMA</color> KILL", true},
    {160, "<color=red>TREDECIMA</color> KILL", false},
    {170, "<color=red>QUATTUORDECIMA</color> KILL", false},
    {180, "<color=red>QUINDECIMA</color> KILL", true},
    {190, "<color=red>SEXTODECIMA</color> KILL", false},
    {200, "<color=red>SEPTENDECIMA</color> KILL", true},
    {210, "<color=red>OCTODECIMA</color> KILL", false},
    {220, "<color=red>NOVEMDECIMA</color> KILL", false},
    {230, "<color=red>VIGESIMA</color> KILL", true},
    {240, "<color=red>VIGESIMA-UNA</color> KILL", false},
    {250, "<color=red>VIGESIMA-DUAE</color> KILL", false},
    {260, "<color=red>VIGESIMA-TRES</color> KILL", false},
    {270, "<color=red>VIGESIMA-QUATTUOR</color> KILL", false},
    {280, "<color=red>VIGESIMA-QUINQUE</color> KILL", true},
}};

bool InVisibleRoom() {
    const services::realtime::Room* room = services::realtime::RealtimeClient::Current().CurrentRoom();
    return room && room->IsVisible();
}

void PlaySound(const char* name) {
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(name);
}

void Join(std::string& label, const std::string& part) {
    if (part.empty()) return;
    if (label.find_first_not_of(' ') != std::string::npos) label += ", ";
    else label.clear();
    label += part;
}

// Adds to an int property of the local player; skipped while leaving the room.
void AddToMyProperty(const std::string& key, int add) {
    services::realtime::RealtimeClient& rooms = services::realtime::RealtimeClient::Current();
    services::realtime::Player* me = rooms.LocalPlayer();
    if (!me || !rooms.CurrentRoom()) return;
    const Value* now = me->CustomProperties().Find(key);
    const int current = now && now->Is<int>() ? now->AsInt() : 0;
    me->SetCustomProperties({{key, current + add}});
}

void AddToPublicInt(const std::string& key) {
    PlayerDataStore::SetInt(key, PlayerDataStore::GetInt(key, 0) + 1, {}, true);
}

std::string Replace(std::string text, const std::string& token, const std::string& with) {
    if (size_t at = text.find(token); at != std::string::npos) text.replace(at, token.size(), with);
    return text;
}

} // namespace

Shooter::KillRow Shooter::KillRowOf(int row) {
    if (row < 2 || row > static_cast<int>(kKillRows.size()) + 1) return {};
    return kKillRows[static_cast<size_t>(row - 2)];
}

std::string Shooter::KillStreakLine(const std::string& playerName, int row) {
    return Replace(Replace(kKillStreakFormat, "{0}", playerName), "{1}", KillRowOf(row).label);
}

bool Shooter::IsOwnHealth(const Health* who) const { return who && who == GetComponent<Health>(); }

std::string Shooter::MyDisplayName() const {
    services::realtime::RealtimeClient& rooms = services::realtime::RealtimeClient::Current();
    services::realtime::Player* me = rooms.LocalPlayer();
    return Health::DisplayName(me, me ? me->ActorNumber() : 0);
}

void Shooter::OnHitted(int damageDealt, Health* who, const std::string& hitTag) {
    lastDamageDealt = damageDealt;
    if (!who) return;
    Hitmark* hitmark = GetAvailableHitmark();
    if (hitTag == kHitTagNames[1]) {
        BattleRoyaleManager* royale = BattleRoyaleManager::Instance();
        if (InVisibleRoom() && !(royale && !BattleRoyaleManager::GameIsRunning())) {
            PlaySound("headshot");
            ++totalHeadshotsSoFar();
            if (MissionManager* missions = MissionManager::instance())
                missions->OnGotHeadshot(WeaponCarrier::currentClassIndex(), 1);
        }
    } else {
        PlaySound("hitted");
    }
    // Only the hit that took the victim's copy to 0 kills; later hits on the
    // same dead copy credit nothing.
    const bool killed = who->LastHitKilled();
    if (killed) OnKilled(damageDealt, who, hitTag);
    if (hitmark) {
        hitmark->transform().SetLocalScale(killed ? engine::Vector3{1.6f, 1.6f, 1.6f} : engine::Vector3{1, 1, 1});
        hitmark->SetColor(killed ? engine::Color(1, 0, 0, 1) : engine::Color(1, 1, 1, 1));
        hitmark->SetText("-" + std::to_string(damageDealt));
        hitmark->gameObject().SetActive(true);
    }
    if (SearchAndDestroyManager::Instance()) AddToMyProperty("zarnstrikedamage", damageDealt);
    WorldHitmark* number = GetAvailableWorldHitmark();
    if (number) {
        number->Init(cam.get(), std::to_string(damageDealt), hitTag == kHitTagNames[1], who->currentHealth == 0,
                     who->transform(), transform());
        number->gameObject().SetActive(true);
    }
    if (NetworkView* victim = who->GetComponent<NetworkView>()) {
        const int id = victim->ViewID();
        if (std::find(IDsHitted.begin(), IDsHitted.end(), id) == IDsHitted.end()) IDsHitted.push_back(id);
    }
    if (gameObject().activeInHierarchy()) StartCoroutine(IenuDisableHitmarks(hitmark, number));
}

Hitmark* Shooter::GetAvailableHitmark() const {
    for (const auto& mark : hitmarks)
        if (mark && !mark->gameObject().activeSelf()) return mark.get();
    return hitmarks.empty() ? nullptr : hitmarks.front().get();
}

WorldHitmark* Shooter::GetAvailableWorldHitmark() const {
    for (const auto& mark : worldHitmarks)
        if (mark && !mark->gameObject().activeSelf()) return mark.get();
    return worldHitmarks.empty() ? nullptr : worldHitmarks.front().get();
}

engine::Routine Shooter::IenuDisableHitmarks(engine::Ref<Hitmark> hitmark, engine::Ref<WorldHitmark> worldHitmark) {
    co_await engine::WaitForSecondsRealtime{1};
    if (hitmark) hitmark->gameObject().SetActive(false);
    co_await engine::WaitForSecondsRealtime{2.5f};
    if (worldHitmark) worldHitmark->gameObject().SetActive(false);
}

void Shooter::OnKilled(int /*damageDealt*/, Health* who, const std::string& hitTag) {
    // Dying to one's own rocket or barrel earns no streak, money, points or statistics.
    if (IsOwnHealth(who)) return;
    const bool visible = InVisibleRoom();
    if (SearchAndDestroyManager::Instance()) {
        AddToMyProperty("zarnstrikekills", 1);
        SearchAndDestroyManager::SetMoney(SearchAndDestroyManager::Money() + kKillMoney);
    }
    if (BattleRoyaleManager::GameIsRunning()) ++BattleRoyaleManager::Instance()->totalKills;

    const float now = Now();
    currentKillRow = currentKillRow > 0 && now - lastKilledTime < KILL_ROW_DELTA_TIME ? currentKillRow + 1 : 1;
    lastKilledTime = now;
    if (visible && currentKillRow > PlayerDataStore::GetInt("maxKillStreak", 0)) {
        PlayerDataStore::SetInt("maxKillStreak", currentKillRow, {}, true);
        PlayerDataStore::SetPointsToLeaderboards({{"KillStreak", currentKillRow}}, {});
    }

    int points = 100;
    std::string label;
    if (hitTag == "Headshot") {
        points = 150;
        label = "HEADSHOT";
        PlaySound("headshot-kill");
    } else if (hitTag == "Legshot") {
        points = 50;
        label = "LEGSHOT";
    } else if (hitTag == "Rocket") {
        points = 110;
        label = "ROCKET";
    } else if (hitTag == "Barrel") {
        points = 400;
        label = "BARREL";
    }

    PlayerInput* input = GetComponent<PlayerInput>();
    const bool aiming = input && input->Aiming();
    Weapon* weapon = currentLocalWeapon.get();
    if (!aiming && dynamic_cast<Sniper*>(weapon)) {
        points += 50;
        Join(label, "NO-SCOPE");
    } else if (dynamic_cast<Knife*>(weapon)) {
        points += 150;
        Join(label, "KNIFE");
        if (visible) AddToPublicInt("knifeKills");
    }

    const KillRow row = KillRowOf(currentKillRow);
    points += row.points;
    Join(label, row.label);
    if (row.chat)
        if (ChatManager* chat = ChatManager::Instance())
            chat->ClientSendMessage(KillStreakLine(MyDisplayName(), currentKillRow), -1, false);
    PlaySound("onkilled");

    if (visible) AddToPublicInt(currentLocalWeaponIndex() == 0 ? "primaryKills" : "secondaryKills");
    if (LeaderboardManager* board = LeaderboardManager::Instance()) board->AddScoreAndKill(points, visible);
    const GameModePtr& mode = NetworkManager::currentGameMode();
    if (mode && mode->IsTeamMode() && teamMember) teamMember->OnKilledOther();
    if (isGunGame() && !StepGunGameLadder()) return;
    if (onKilledUI) onKilledUI->Show(points, label);
}

bool Shooter::StepGunGameLadder() {
    const GameModePtr& mode = NetworkManager::currentGameMode();
    const int rungs = mode ? static_cast<int>(mode->weaponList.size()) : 0;
    int& rung = currentGunGameWeaponIndex();
    ++rung;
    const bool finished = rung >= rungs;
    if (finished) rung = std::max(0, rungs - 1);
    GunGameTopPanel::OnGunChanged();
    if (MapInfo* match = MapInfo::instance())
        if (match->gunGameTopPanel) match->gunGameTopPanel->Refresh();
    if (gunGameProgressUI) gunGameProgressUI->Refresh();
    if (finished) {
        if (NetworkView* view = networkView()) view->RPC("RPCForceGameEndedForAll", RpcTarget::AllBufferedViaServer);
        return false;
    }
    const WeaponCarrierData* catalogue = Catalogue();
    const int w = catalogue ? WeaponCarrier::FindIndexByName(catalogue->allWeapons,
                                                             mode->weaponList[static_cast<size_t>(rung)])
                            : -1;
    if (w < 0) {
        DebugNew::LogWarning("Shooter: gun-game step " + std::to_string(rung) + " names no weapon");
        return true;
    }
    selectedWeaponIndexes() = {w, w, w, -1, -1};
    UpdateWeaponUIAndSetIndex0();
    if (PlayerInput* input = GetComponent<PlayerInput>()) input->OnClassChangedExternally();
    return true;
}

void Shooter::EnsureKill(int viewID) {
    NetworkView* view = networkView();
    if (!view || !view->IsMine()) return;
    services::realtime::RealtimeClient::Current().RemoveBufferedRPCs(*view, kEnsureKillRpc);
    view->RPC(kEnsureKillRpc, RpcTarget::AllBuffered, viewID);
}

void Shooter::RPCEnsureKill(int whoId) {
    NetworkView* victim = NetworkView::Find(whoId);
    Health* health = victim ? victim->gameObject().GetComponent<Health>() : nullptr;
    NetworkView* mine = networkView();
    // The victim's health runs the death on its own client only, and once.
    if (health) health->LocalDie(mine ? mine->Owner() : nullptr, this, "Body", true);
}

// ---- Assists and blast relays ----

void Shooter::OnOtherPlayerEliminated(Shooter* killer, int whoID) {
    if (!isMine || killer == this) return;
    auto at = std::find(IDsHitted.begin(), IDsHitted.end(), whoID);
    if (at == IDsHitted.end()) return;
    IDsHitted.erase(at);
    PlaySound("onkilled");
    NetworkView* mine = networkView();
    if (!mine || mine->ViewID() != whoID) LeaderboardManager::AddScore(grantXpOnAssist);
    if (onKilledUI) onKilledUI->Show(grantXpOnAssist, "ASSIST");
    AddToPublicInt("assists");
}

void Shooter::ExplosiveDamage(int damage, bool showFeedback, const std::vector<int>& targetViewIDs) {
    if (damage <= 0 || targetViewIDs.empty()) return;
    if (Now() - lastExplosiveDamageSendTime < 1) {
        DebugNew::LogWarning("RPCExplosiveDamage() (sending) was called too soon!");
        return;
    }
    lastExplosiveDamageSendTime = Now();
    if (NetworkView* view = networkView())
        view->RPC("RPCExplosiveDamage", RpcTarget::All, damage, showFeedback, Value::IntArray(targetViewIDs));
}

void Shooter::RPCExplosiveDamage(int damage, bool showFeedback, const std::vector<int>& targetViewIDs) {
    if (Now() - lastExplosiveDamageReceiveTime < 1) {
        DebugNew::LogWarning("RPCExplosiveDamage() (receiving) was called too soon!");
        return;
    }
    lastExplosiveDamageReceiveTime = Now();
    Health* first = ApplyBlast(std::vector<int>(targetViewIDs.size(), damage), targetViewIDs, "Rocket");
    if (isMine && first && showFeedback) {
        lastHitTag = "Rocket";
        OnHitted(damage, first, "Rocket");
    }
}

void Shooter::BarrelExplosiveDamage(const std::vector<int>& damages, bool showFeedback,
                                    const std::vector<int>& targetViewIDs) {
    if (damages.empty() || targetViewIDs.empty()) return;
    if (NetworkView* view = networkView())
        view->RPC("RPCBarrelExplosiveDamage", RpcTarget::All, Value::IntArray(damages), showFeedback,
                  Value::IntArray(targetViewIDs));
}

void Shooter::RPCBarrelExplosiveDamage(const std::vector<int>& damages, bool showFeedback,
                                       const std::vector<int>& targetViewIDs) {
    Health* first = ApplyBlast(damages, targetViewIDs, "Barrel");
    if (!isMine || !first || !showFeedback) return;
    lastHitTag = "Barrel";
    for (size_t i = 0; i < targetViewIDs.size() && i < damages.size(); ++i) {
        NetworkView* view = NetworkView::Find(targetViewIDs[i]);
        if (view && view->GetComponent<Health>() == first) {
            OnHitted(damages[i], first, "Barrel");
            return;
        }
    }
}

Health* Shooter::ApplyBlast(const std::vector<int>& damages, const std::vector<int>& targetViewIDs,
                            const std::string& hitTag) {
    NetworkView* mine = networkView();
    Health* first = nullptr;
    // A target without its own damage entry is skipped rather than read past the list.
    for (size_t i = 0; i < targetViewIDs.size() && i < damages.size(); ++i) {
        if (targetViewIDs[i] == -1) continue;
        NetworkView* view = NetworkView::Find(targetViewIDs[i]);
        Health* health = view ? view->GetComponent<Health>() : nullptr;
        if (!health || health->IsSpawnProtected()) continue;
        health->TakeHealth(false, damages[i], hitTag, mine ? mine->Owner() : nullptr, this,
                           health->transform().position());
        if (!first) first = health;
    }
    return first;
}

// ---- Chickens ----

int Shooter::ChickenType(int scoreToGive) {
    if (scoreToGive >= 20000) return 3;
    if (scoreToGive >= 2000) return 2;
    if (scoreToGive >= 500) return 1;
    return 0;
}

void Shooter::OnKilledChick(int scoreToGive) {
    if (!isMine) return;
    LeaderboardManager::AddScore(scoreToGive);
    AddToPublicInt("chickenKills");
    const bool visible = InVisibleRoom();
    const std::string suffix = visible ? "" : " (Private Match)";
    struct Rare {
        const char* key;
        const char* line;
    };
    static constexpr std::array<Rare, 3> kRare{{
        {"cluckettsKilled", "</color><color=#ed4dff> Has Eliminated Cluckett!</color>"},
        {"bromsKilled", "</color><color=red> Has Eliminated the GRUESOME AND MALICIOUS BROM !!!</color>"},
        {"toviksKilled", "</color><color=green> Has Eliminated tovik.</color>"},
    }};
    const int type = ChickenType(scoreToGive);
    if (type > 0) {
        const Rare& rare = kRare[static_cast<size_t>(type - 1)];
        if (visible) AddToPublicInt(rare.key);
        if (ChatManager* chat = ChatManager::Instance())
            chat->ClientSendMessage("<color=white>" + MyDisplayName() + rare.line + suffix, -1, false);
    }
    if (MissionManager* missions = MissionManager::instance()) missions->OnKilledChicken(type, visible);
    const int kills = PlayerDataStore::GetInt("chickenKills", 0);
    if (visible && kills % 10 == 0) PlayerDataStore::SetPointsToLeaderboards({{"Chickens", kills}}, {});
}

// ---- Relays ----

void Shooter::RPCForceGameEndedForAll() {
    if (MapInfo* match = MapInfo::instance()) match->OnGameEnded(0);
}

void Shooter::RPCInitiateDance(const std::string& danceName) {
    if (characterAnimatorManager) characterAnimatorManager->RPCInitiateDance(danceName);
}

void Shooter::RPCEndOfDance() {
    if (characterAnimatorManager) characterAnimatorManager->RPCEndOfDance();
}

void Shooter::RPCSetAnimatorBoolForEveryone(const std::string& boolName, bool value) {
    if (characterAnimatorManager) characterAnimatorManager->RPCSetAnimatorBoolForEveryone(boolName, value);
}

void Shooter::RPCSetAnimatorLayerWeightForEveryone(int layerIndex, float weight) {
    if (characterAnimatorManager) characterAnimatorManager->RPCSetAnimatorLayerWeightForEveryone(layerIndex, weight);
}

void Shooter::SetAirState(bool isGrounded) {
    NetworkView* view = networkView();
    if (view && view->IsMine()) view->RPC("RPCSetAirState", RpcTarget::Others, isGrounded);
}

void Shooter::RPCSetAirState(bool isGrounded) {
    if (characterAnimatorManager) characterAnimatorManager->SetAirState(isGrounded);
}

void Shooter::SetCrouch(bool crouch, bool aiming, bool pushToOthers) {
    isCrouching = crouch;
    targetCameraHolderPosition = crouch ? crouchPosition : engine::Vector3{0, 0, 0};
    targetCameraHolderEuler = crouch ? crouchRotation : engine::Vector3{0, 0, 0};
    // Aiming keeps the weapon straight in front of the eye.
    targetWeaponHolderEuler = crouch && !aiming ? weaponCrouchRotation : engine::Vector3{0, 0, 0};
    NetworkView* view = networkView();
    if (pushToOthers && view && view->IsMine()) view->RPC("RPCSetCrouch", RpcTarget::All, crouch);
}

void Shooter::RPCSetCrouch(bool crouch) {
    ApplyHitVolumes(crouch);
    if (!characterAnimatorManager) return;
    if (isMine) characterAnimatorManager->networkCrouching = crouch;
    else characterAnimatorManager->SetCrouch(crouch);
}

void Shooter::TakeStandingVolumes() {
    if (const engine::CapsuleCollider* body = myCapsuleCollider.get()) standingVolumes.bodyHeight = body->height;
    if (const engine::Transform* h = head.get()) standingVolumes.headY = h->localPosition().y;
    if (const engine::CapsuleCollider* l = legs.get()) {
        standingVolumes.legsHeight = l->height;
        standingVolumes.legsCenterY = l->center.y;
    }
}

void Shooter::ApplyHitVolumes(bool crouch) {
    const HitVolumes& v = crouch ? crouchingVolumes : standingVolumes;
    if (engine::CapsuleCollider* body = myCapsuleCollider.get()) {
        body->height = v.bodyHeight;
        body->center = {0, v.bodyHeight * 0.5f, 0};
    }
    if (engine::Transform* h = head.get()) h->SetLocalPosition({0, v.headY, 0});
    if (engine::CapsuleCollider* l = legs.get()) {
        l->height = v.legsHeight;
        l->center = {0, v.legsCenterY, 0};
    }
}

void Shooter::PlayJumpPad(int jumpPadId) {
    NetworkView* view = networkView();
    if (view && view->IsMine()) view->RPC("RPCJumpPad", RpcTarget::All, jumpPadId);
}

void Shooter::RPCJumpPad(int jumpPadId) {
    if (JumpPad* pad = JumpPad::Find(jumpPadId)) pad->Play();
}

void Shooter::TeleportTo(engine::Vector3 position, engine::Quaternion rotation) {
    NetworkView* view = networkView();
    if (!view || !view->IsMine()) return;
    TeleportTo(position, rotation, kOwnerTeleportStep);
    view->RPC("RPCTeleportTo", RpcTarget::Others, position, rotation);
}

void Shooter::RPCTeleportTo(engine::Vector3 position, engine::Quaternion rotation) {
    TeleportTo(position, rotation, kOtherTeleportStep);
}

// Hidden for two steps, so nobody sees the player slide across the map.
void Shooter::TeleportTo(engine::Vector3 position, engine::Quaternion rotation, float wait) {
    if (onKilledUI) onKilledUI->Hide();
    SetActive(onShotPanel, false);
    if (characterAnimatorManager) {
        characterAnimatorManager->ForceStopDance();
        characterAnimatorManager->RPCEndOfDance();
    }
    PlayerController* controller = GetComponent<PlayerController>();
    if (controller) controller->ResetMomentum(true);
    if (Health* health = GetComponent<Health>()) health->OnTeleport();
    gameObject().SetActive(false);
    using services::tween::Tweens;
    engine::Ref<Shooter> self = this;
    Tweens::DelayedCall(wait, [self, position, rotation, wait] {
        if (!self) return;
        if (self->onKilledUI) self->onKilledUI->Hide();
        self->transform().SetPosition(position);
        self->transform().SetRotation(rotation);
        Tweens::DelayedCall(wait, [self, wait] {
            if (!self) return;
            if (self->onKilledUI) self->onKilledUI->Hide();
            self->gameObject().SetActive(true);
            if (auto* c = self->GetComponent<PlayerController>()) c->ResetJumps();
            CameraFacingBillboard::RenewAll(nullptr);
            Tweens::DelayedCall(wait, [self] {
                if (!self) return;
                if (auto* c = self->GetComponent<PlayerController>()) c->ResetJumps();
            });
        });
    });
}

void Shooter::SetMyVehicle(ATV* aTV) {
    if (characterAnimatorManager) {
        characterAnimatorManager->ForceStopDance();
        characterAnimatorManager->RPCEndOfDance();
    }
    currentATV = aTV;
    if (auto* controller = GetComponent<PlayerController>()) controller->SetMyVehicle(aTV);
    const bool entering = aTV != nullptr;
    if (CrosshairReticle* reticle = crosshair.get()) reticle->centerPoint = !entering;
    if (characterAnimatorManager) {
        characterAnimatorManager->RPCSetAnimatorLayerWeightForEveryone(kVehicleLayer, entering ? 1.0f : 0.0f);
        characterAnimatorManager->RPCSetAnimatorBoolForEveryone("atv", entering);
    }
    if (auto* follow = GetComponent<services::realtime::NetworkTransformView>()) follow->SetEnabled(!entering);
    if (!entering) {
        DebugNew::LogError("exit!");
        transform().SetParent(nullptr, true);
        if (!isMine) return;
        PlayerInput::disableMovement() = false;
        PlayerInput::disableShooting() = false;
        if (engine::Camera* weapons = weaponCamera.get()) {
            weapons->gameObject().SetActive(true);
            if (engine::Transform* parent = weapons->transform().parent()) parent->gameObject().SetActive(true);
        }
        return;
    }
    DebugNew::LogError("enter!");
    if (engine::Transform* seat = aTV->playerParentSit.get()) {
        transform().SetParent(seat, false);
        transform().SetLocalPosition({0, 0, 0});
        transform().SetLocalRotation(engine::Quaternion::identity());
    }
    if (!isMine) return;
    if (BattleRoyaleManager* royale = BattleRoyaleManager::Instance()) royale->HideTip();
    for (engine::Camera* camera : gameObject().GetComponentsInChildren<engine::Camera>(true)) {
        DebugNew::LogError("disabling: " + camera->gameObject().name());
        camera->gameObject().SetActive(false);
    }
    if (engine::GameObject* follow = aTV->myCameraFollow.get()) follow->SetActive(true);
    PlayerInput::disableMovement() = true;
    PlayerInput::disableShooting() = true;
}

void Shooter::SetGlobalWeapon(bool active) {
    Weapon* weapon = currentGlobalWeapon.get();
    if (!weapon) return;
    if (!dynamic_cast<Knife*>(weapon)) {
        weapon->gameObject().SetActive(active);
    } else if (engine::GameObject* model = weapon->GetFirstWeaponRendererObject()) {
        model->SetActive(active);
    }
}

// ---- Bomb defuse ----

void Shooter::RPCDefuseBomb() {
    NetworkView* view = networkView();
    if (WorldBomb* bomb = PlantedBomb(); bomb && view) bomb->TryDefuse(isMine, view->ViewID());
}

void Shooter::TryStopDefuse() {
    NetworkView* view = networkView();
    WorldBomb* bomb = PlantedBomb();
    if (!isMine || !view || !bomb || bomb->isBeingDefusedById != view->ViewID()) return;
    view->RPC("RPCStopDefuseBomb", RpcTarget::AllViaServer);
}

void Shooter::RPCStopDefuseBomb() {
    WorldBomb* bomb = PlantedBomb();
    if (!bomb) return;
    bomb->StopDefuse();
    if (isMine) SearchAndDestroyManager::Instance()->OnStopDefuse();
}

void Shooter::RPCExplodeBarrel(const std::string& barrelId, double atTime) {
    engine::GameObject* object = world().Find(barrelId);
    if (ExplosiveBarrel* barrel = object ? object->GetComponent<ExplosiveBarrel>() : nullptr)
        barrel->Explodato(atTime, isMine, this);
}

// ---- Neck stream and HUD lines ----

void Shooter::SendNeck() {
    const float now = Now();
    if (now < nextNeckSendAt || (neckSentOnce && neckNetworkXRotation == lastSentNeck)) return;
    NetworkView* view = networkView();
    const int pitch = std::clamp(neckNetworkXRotation, -kMaxNeckPitch, kMaxNeckPitch);
    if (!view || !view->RPC(kNeckStream, RpcTarget::Others, pitch)) return;
    nextNeckSendAt = now + 1 / kNeckSendsPerSecond;
    lastSentNeck = neckNetworkXRotation;
    neckSentOnce = true;
}

void Shooter::SetCustomBottomTip(const std::string& txt) {
    engine::Text* text = reloadTipTxt.get();
    engine::GameObject* line = LineOf(reloadTipTxt);
    if (!text || !line) return;
    if (auto* rect = line->GetComponent<engine::RectTransform>())
        rect->anchoredPosition = {0, PlatformDetector::isMobile() ? 300.0f : 125.0f};
    line->SetActive(true);
    text->text = txt;
}

void Shooter::HideCustomBottomTip() {
    if (engine::GameObject* line = LineOf(reloadTipTxt)) line->SetActive(false);
}

engine::Color Shooter::GetColorFromFloat(float value) { return Health::HealthColor(value); }

// ---- Frame steps ----

void Shooter::OnMove(bool isFirstTime) {
    if (isFirstTime) HideGeneralTip();
}

void Shooter::UpdateNeck() {
    PlayerController* controller = GetComponent<PlayerController>();
    const bool seated = transform().parent() != nullptr;
    if (BattleRoyaleManager::GameIsRunning() && (seated || (controller && !controller->landedBr()))) {
        lerpedNeckNetworkXRotation = kNeckRest;
    } else {
        const float step = std::clamp(engine::Time::Current().deltaTime * 40, 0.0f, 1.0f);
        lerpedNeckNetworkXRotation +=
            (static_cast<float>(neckNetworkXRotation) + kNeckRest - lerpedNeckNetworkXRotation) * step;
    }
    if (engine::Transform* spine = overrideSpine3.get())
        spine->SetLocalRotation(
            engine::Quaternion::Euler({0, 180, std::clamp(lerpedNeckNetworkXRotation, -249.0f, -125.3f)}));
}

void Shooter::UpdateCanSwitchTeam() {
    canSwitchTeam = false;
    const GameModePtr& mode = NetworkManager::currentGameMode();
    if (!mode || !mode->IsTeamMode()) return;
    services::realtime::PlayerTeams& teams = services::realtime::RealtimeClient::Current().Teams();
    const std::optional<services::realtime::Team> mine = teams.LocalTeam();
    if (!mine) return;
    for (const services::realtime::Team& other : teams.AvailableTeams()) {
        if (other == *mine) continue;
        std::vector<services::realtime::Player*> ours, theirs;
        if (teams.TryGetTeamMembers(mine->code, ours) && teams.TryGetTeamMembers(other.code, theirs))
            canSwitchTeam = static_cast<int>(ours.size()) - static_cast<int>(theirs.size()) > 1;
        return;
    }
}

void Shooter::UpdateTeamSwitch(const engine::Input& keys) {
    // Typing an "m" into the chat is no request to change teams.
    if (PlayerInput::isChatFocused() || !keys.GetKeyDown(engine::KeyCode::M)) return;
    const GameModePtr& mode = NetworkManager::currentGameMode();
    if (!mode || !mode->IsTeamMode()) return;
    UpdateCanSwitchTeam();
    if (!canSwitchTeam || !services::realtime::RealtimeClient::Current().Teams().LocalTeam()) return;
    if (NetworkManager* net = NetworkManager::instance()) net->LeaveCurrentTeam();
    MapInfo* match = MapInfo::instance();
    if (match) match->ShowSelectTeamPanel();
    services::realtime::RealtimeClient::Current().Destroy(gameObject());
    if (match && match->defaultCamera) match->defaultCamera->gameObject().SetActive(true);
}

void Shooter::ShowGeneralTip(const std::string& text) {
    engine::GameObject* line = LineOf(generalTipTxt);
    if (!line) return;
    generalTipTxt->text = text;
    line->SetActive(true);
}

void Shooter::HideGeneralTip() {
    if (engine::GameObject* line = LineOf(generalTipTxt)) line->SetActive(false);
}

void Shooter::UpdateGeneralTip() {
    const float now = Now();
    const float idle = now - lastAnyKeyTime;
    const double sinceSpawn = services::realtime::RealtimeClient::Current().Time() - spawnTime;
    if (!PlatformDetector::isMobile()) {
        if (everMoved() && idle > 50 && sinceSpawn > 7) return ShowGeneralTip(kAwayTip);
        if (idle > 7 && sinceSpawn > 7) {
            const auto& keysBound = KeybindManager::currentKeys();
            const char* format = isInspectTip ? "[{0}] Inspect" : "[{0}] Emote";
            ShowGeneralTip(Replace(format, "{0}", engine::KeyCodeName(keysBound[isInspectTip ? 7 : 10])));
            if (PlayerInput* input = playerInput.get(); input && input->isDancing) HideGeneralTip();
            return;
        }
        if (now - lastRequestedAimWhenImpossible() < 0.1f) {
            ShowGeneralTip(kNoAimTip);
            if (SearchAndDestroyManager::Instance()) HideGeneralTip();
            return;
        }
    }
    if (everMoved()) HideGeneralTip();
}

void Shooter::UpdateLookRays(const engine::Input& keys) {
    const bool rounds = SearchAndDestroyManager::Instance() != nullptr;
    const bool royale = BattleRoyaleManager::GameIsRunning();
    if (!rounds && !royale) return;
    if (royale)
        if (PlayerController* controller = GetComponent<PlayerController>();
            controller && !controller->landedBr())
            return;
    engine::RaycastHit hit;
    const bool hitSomething =
        engine::Physics::Raycast(CameraPosition(), CameraForward(), hit, kLookRayLength, generalReaycastMask);
    const engine::RaycastHit* seen = hitSomething && hit.gameObject() ? &hit : nullptr;
    if (rounds) LookForBomb(keys, seen);
    if (royale) LookAroundRoyale(seen);
}

void Shooter::LookForBomb(const engine::Input& keys, const engine::RaycastHit* hit) {
    NetworkView* view = networkView();
    if (!view) return;
    SearchAndDestroyManager& rounds = *SearchAndDestroyManager::Instance();
    WorldBomb* looked = hit && hit->gameObject()->tag() == "Bomb" ? hit->gameObject()->GetComponent<WorldBomb>() : nullptr;
    const bool defender = teamMember && teamMember->thisTeamCode == TeamMember::CT_CODE;
    const bool typing = PlayerInput::isChatFocused();
    if (looked && defender) {
        const bool defendersWon = rounds.currentGameState == SearchAndDestroyManager::GameState::RoundEnd &&
                                  rounds.lastWinningTeam == TeamMember::TEAM_CT;
        const bool done = looked->isDefused || defendersWon;
        const bool free = looked->isBeingDefusedById == WorldBomb::kNobody;
        if (!done && free) ShowGeneralTip("[E] Defuse Bomb");
        const Health* health = GetComponent<Health>();
        if (!typing && keys.GetKeyDown(engine::KeyCode::E) && free && !done && !(health && health->localDied)) {
            if (characterAnimatorManager) characterAnimatorManager->ForceStopDance();
            view->RPC("RPCDefuseBomb", RpcTarget::AllViaServer);
        }
    }
    WorldBomb* planted = PlantedBomb();
    const bool held = keys.GetKey(engine::KeyCode::E);
    if (planted && planted->isBeingDefusedById == view->ViewID() && (!held || looked != planted)) TryStopDefuse();
}

void Shooter::LookAroundRoyale(const engine::RaycastHit* hit) {
    BattleRoyaleManager& royale = *BattleRoyaleManager::Instance();
    engine::GameObject* object = hit ? hit->gameObject() : nullptr;
    auto tagged = [object](const char* tag) { return object && object->tag() == tag; };

    BRChest* chest = tagged("BRChest") ? object->GetComponent<BRChest>() : nullptr;
    if (chest) {
        BRChest::current() = chest;
        royale.ShowTip("[E] Open");
    } else if (BRChest::current()) {
        BRChest::current() = nullptr;
        royale.HideTip();
    }

    PickableWeapon* pickup = tagged("PickableWeapon") ? object->GetComponent<PickableWeapon>() : nullptr;
    const std::string shown = TextHelpers::ToLower(royale.GetCurrentShownTip());
    if (pickup) {
        pickup->OnLookedAt(true);
        PickableWeapon::current() = pickup;
        royale.ShowTip("[E] Pick");
    } else if (PickableWeapon::current() || shown.find("pick") != std::string::npos) {
        if (PickableWeapon* was = PickableWeapon::current().get()) was->OnLookedAt(false);
        PickableWeapon::current() = nullptr;
        royale.HideTip();
    }

    ATV* vehicle = tagged("ATV") ? object->GetComponent<ATV>() : nullptr;
    if (vehicle) {
        if (!ATV::currentLookedAt() && !currentATV) {
            ATV::currentLookedAt() = vehicle;
            royale.ShowTip("[E] Enter");
        }
    } else if (ATV::currentLookedAt()) {
        ATV::currentLookedAt() = nullptr;
        royale.HideTip();
    }
}

void Shooter::UpdateCrouchEasing() {
    const float step = std::clamp(engine::Time::Current().deltaTime * 35, 0.0f, 1.0f);
    if (engine::Transform* holder = cameraHolder.get()) {
        holder->SetLocalPosition(engine::Vector3::Lerp(holder->localPosition(), targetCameraHolderPosition, step));
        holder->SetLocalRotation(engine::Quaternion::Slerp(
            holder->localRotation(), engine::Quaternion::Euler(targetCameraHolderEuler), step));
    }
    if (engine::Transform* holder = weaponHolder.get())
        holder->SetLocalRotation(engine::Quaternion::Slerp(
            holder->localRotation(), engine::Quaternion::Euler(targetWeaponHolderEuler), step));
}

// Headshots are stored in pairs at most every two seconds, so a spray of them
// makes one write.
void Shooter::FlushHeadshots() {
    int& pending = totalHeadshotsSoFar();
    if (Now() <= minTotalHeadshotsSoFarTimeInterval || pending < 2) return;
    minTotalHeadshotsSoFarTimeInterval = Now() + 2;
    StorePendingHeadshots();
}

// At the end of a match even a single headshot is stored, or it could wait
// for a second one that never comes.
void Shooter::StorePendingHeadshots() {
    int& pending = totalHeadshotsSoFar();
    if (pending <= 0) return;
    PlayerDataStore::SetInt("totalHeadshots", PlayerDataStore::GetInt("totalHeadshots", 0) + pending, {}, true);
    pending = 0;
}

void Shooter::OnFlash(float flashStrength) {
    if (!isMine) return;
    SearchAndDestroyManager* rounds = SearchAndDestroyManager::Instance();
    engine::Image* image = rounds ? rounds->flashImg.get() : nullptr;
    if (!image) return; // only the bomb-defuse mode has an overlay to flash
    using services::tween::Tweens;
    engine::Ref<engine::Image> flash = image;
    const float e = EaseOutExpo(flashStrength);
    Tweens::DelayedCall(0.15f, [flash, e, flashStrength] {
        if (!flash) return;
        flash->color = engine::Color(1, 1, 1, e);
        Tweens::To([flash] { return flash ? flash->color : engine::Color(); },
                   [flash](engine::Color c) {
                       if (flash) flash->color = c;
                   },
                   engine::Color(1, 1, 1, 0), 2 * e + 0.2f)
            .SetDelay(flashStrength * 1.8f + 1.16f)
            .SetTarget(*flash);
    });
}

void Shooter::RequestToOpenBuyMenu() { SearchAndDestroyManager::RequestToOpenBuyMenu(); }

} // namespace zarn
