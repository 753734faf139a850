/*
 * Holds the owner's five-slot loadout and turns changes to it into the weapon in hand. The loadout
 * and the two magazine lists share one index, with -1 for an empty slot, so a change has to update
 * them together before calling SetWeapon. SetWeapon builds the first-person weapon, copies its
 * values into the shooter and sends RPCSetWeapon, from which the other clients build the copy they
 * see. Reloading is a coroutine that SetWeapon stops, and the switching input feeds into the same
 * two paths.
 */
#include "combat/Shooter.h"

#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponRecord.h"
#include "combat/AimableWeapon.h"
#include "combat/Bomb.h"
#include "combat/BurstWeapon.h"
#include "combat/Flamethrower.h"
#include "combat/Grenade.h"
#include "combat/InventorySwap.h"
#include "combat/Knife.h"
#include "combat/Minigun.h"
#include "combat/MuzzleFlash.h"
#include "combat/PickableWeapon.h"
#include "combat/RocketLauncher.h"
#include "combat/ShooterInternal.h"
#include "combat/Shotgun.h"
#include "combat/Sniper.h"
#include "combat/WeaponModel.h"
#include "combat/WeaponGameplayIcon.h"
#include "data/PlayerDataStore.h"
#include "editor/MapBuilder.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/CharacterAnimatorManager.h"
#include "player/CharacterSkinManager.h"
#include "player/CrosshairReticle.h"
#include "player/Health.h"
#include "player/PlayerInput.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/AudioManager.h"
#include "shell/DebugNew.h"
#include "shell/PlatformDetector.h"
#include "shell/TextureLoader.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zarn {

using namespace shooter_internal;

namespace {

// Seconds after `startedAt` from which the reload key respawns a parkour player instead of
// reloading.
constexpr float kParkourRespawnAfter = 3;
constexpr float kSwitchShotDelay = 0.12f;
constexpr float kTrickSniperDamage = 450;

const std::array<int, Shooter::kSlots> kTrickLoadout{30, 2, 10, -1, -1};
// Slot 0 alone is filled, which is why OnSpawnedBattleRoyale selects it.
const std::array<int, Shooter::kSlots> kBattleRoyaleLandingLoadout{37, -1, -1, -1, -1};
const engine::Color kBombNoticeColor{255 / 255.0f, 235 / 255.0f, 4 / 255.0f, 1};
constexpr const char* kPlantReason =
    "Shooter.SetBomb(false), switching to a knife indicates of a bomb removal. Bomb removal is a sign of plant";
constexpr const char* kHandsTexturePrefix = "characters/textures/body/";

// The family member a catalogue record's template carries.
Weapon& AddWeaponOf(engine::GameObject& object, WeaponRecord::Family family) {
    using F = WeaponRecord::Family;
    // The cases return directly; the plain Weapon family leaves the switch and gets the base
    // component below.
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

} // namespace

// ---- Slots and magazines ----

int Shooter::GetCurrentAmmo() const {
    // Gives 0 while the magazines have not been built, since the list is then still empty.
    int slot = currentLocalWeaponIndex();
    if (slot < 0 || slot >= static_cast<int>(localWeaponAmmos.size())) return 0;
    return localWeaponAmmos[static_cast<size_t>(slot)];
}

// Picks the starting loadout by priority: custom map, then gun game, then trick mode; other modes
// keep what was selected. The loadout is a reference, so assigning to it changes the shared
// selection.
void Shooter::SetUpOwnLoadout() {
    auto& loadout = selectedWeaponIndexes();
    const int mode = CurrentModeId();
    isGunGame() = mode == GameMode::GUN_GAME_ID;
    const services::realtime::Room* room = services::realtime::RealtimeClient::Current().CurrentRoom();
    const Value* customMap = room ? room->CustomProperties().Find(std::string(NetworkManager::CUSTOM_MAP_ID_KEY_FOR_INROOM)) : nullptr;
    // A null value or an empty string counts as no custom map. For a real one the forced weapons
    // arrive later through the coroutine, while the call at the end equips the present loadout.
    if (customMap && !customMap->IsNull() && !(customMap->Is<std::string>() && customMap->AsString().empty())) {
        StartCoroutine(IenuWaitForMapSettings());
    } else if (isGunGame()) {
        // No ladder progress view is shown.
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

engine::Routine Shooter::IenuWaitForMapSettings() {
    // The forced weapons are known only once the map settings exist, so the loadout is replaced
    // and equipped again after this wait.
    co_await engine::WaitUntil([] { return MapBuilder::currentMapSettings() != nullptr; });
    const MapSettings* settings = MapBuilder::currentMapSettings();
    const auto& forced = settings->forceWeapons;
    if (forced.empty() || forced[0] == MapSettings::NO_FORCED_WEAPON) co_return;
    // Short lists are padded with empty slots: one forced weapon 5 gives {5, -1, -1, -1, -1}.
    auto at = [&forced](size_t i) { return i < forced.size() ? forced[i] : -1; };
    selectedWeaponIndexes() = {at(0), at(1), at(2), -1, -1};
    UpdateWeaponUIAndSetIndex0();
}

// Refills every slot to its maximum and fits both lists to the loadout, so rounds already fired
// are forgotten. Use FillSlot to change one slot and keep the others.
void Shooter::RebuildMagazines() {
    const auto& loadout = selectedWeaponIndexes();
    localWeaponAmmos.assign(loadout.size(), -1);
    localMaxWeaponAmmos.assign(loadout.size(), -1);
    for (size_t i = 0; i < loadout.size(); ++i)
        localWeaponAmmos[i] = localMaxWeaponAmmos[i] = MagazineOf(loadout[i]);
}

// Magazines come first because SetWeapon shows the ammo of the new slot. An empty slot 0 makes
// slot 1 the start, and the switch is forced because the slot number may be the current one while
// its weapon has changed.
void Shooter::UpdateWeaponUIAndSetIndex0() {
    RebuildMagazines();
    const int first = selectedWeaponIndexes()[0] == -1 ? 1 : 0;
    SetWeapon(first, true);
    RefreshIcons(first);
}

// Redraws the icons and marks `usingSlot`; it does not switch the weapon, so callers pair it with
// SetWeapon.
void Shooter::RefreshIcons(int usingSlot) {
    const auto& loadout = selectedWeaponIndexes();
    for (size_t i = 0; i < weaponIcons.size() && i < loadout.size(); ++i) {
        WeaponGameplayIcon* icon = weaponIcons[i].get();
        if (!icon) continue;
        if (loadout[i] == -1) icon->Init(nullptr, -1, false);
        else icon->Init(WeaponAt(loadout[i]), static_cast<int>(i), static_cast<int>(i) == usingSlot);
    }
}

// An `ammo` of -1 means a full magazine, while any other number is taken as it is, such as 7
// rounds left in a picked-up gun. The slot is not checked here, so the caller must pass a valid
// one.
void Shooter::FillSlot(int slot, int weaponIndex, int ammo) {
    auto s = static_cast<size_t>(slot);
    selectedWeaponIndexes()[s] = weaponIndex;
    localMaxWeaponAmmos[s] = MagazineOf(weaponIndex);
    localWeaponAmmos[s] = ammo != -1 ? ammo : localMaxWeaponAmmos[s];
}

// ---- Loadout changes (owner) ----

void Shooter::GiveWeapon(int onLocalSlotIndex, int weaponIndex, int ammo) {
    if (!isMine) return;
    // A negative slot means the one in hand.
    int slot = onLocalSlotIndex < 0 ? currentLocalWeaponIndex() : onLocalSlotIndex;
    // The loadout has five slots; a slot beyond them or a weapon outside the
    // catalogue would corrupt the magazines.
    if (!SlotIsValid(slot) || !WeaponAt(weaponIndex)) {
        DebugNew::LogError("Shooter.GiveWeapon: slot " + std::to_string(slot) + " or weapon " +
                           std::to_string(weaponIndex) + " out of range");
        return;
    }
    FillSlot(slot, weaponIndex, ammo);
    RefreshIcons(slot);
    // Forced, because the slot in hand may be the very one that was just refilled, and an unforced
    // call for it would return early.
    SetWeapon(slot, true);
    if (auto* input = GetComponent<PlayerInput>()) input->OnInventoryChanged();
}

void Shooter::RemoveWeapon(int onLocalSlotIndex) {
    if (!isMine || !SlotIsValid(onLocalSlotIndex)) return;
    auto& loadout = selectedWeaponIndexes();
    auto s = static_cast<size_t>(onLocalSlotIndex);
    loadout[s] = -1;
    localWeaponAmmos[s] = localMaxWeaponAmmos[s] = 0;
    RefreshIcons(currentLocalWeaponIndex());
    // Slot 4 moves up when slot 3 is emptied, since the fourth weapon key reaches slot 4 by way of
    // slot 3. Removing slot 3 from {1, 2, 3, 5, 9} leaves {1, 2, 3, 9, -1}.
    if (onLocalSlotIndex == 3 && loadout[4] != -1) {
        loadout[3] = loadout[4];
        loadout[4] = -1;
        localWeaponAmmos[3] = localMaxWeaponAmmos[3] = -1;
        RefreshIcons(3);
    }
    SetWeapon(1, true);
    if (auto* input = GetComponent<PlayerInput>()) input->OnInventoryChanged();
}

// Slot 2 holds either the bomb or the knife. Taking the bomb away as a plant also moves the round
// to BombPlanted, with the player's position and the realtime client's time attached.
void Shooter::SetBomb(bool giveBomb, bool isPlanting) {
    if (!isMine) return;
    SearchAndDestroyManager* rounds = SearchAndDestroyManager::Instance();
    if (giveBomb) {
        // Tested before the slot is filled, so a player who already has the bomb is not notified
        // again.
        if (selectedWeaponIndexes()[2] != kBombWeapon && rounds)
            rounds->ShowNotification("You have the bomb.", kBombNoticeColor);
        FillSlot(2, kBombWeapon, -1);
    } else {
        // A plant that completes after the round has ended still swaps the bomb for the knife but
        // no longer changes the round state.
        if (isPlanting && rounds && rounds->currentGameState != SearchAndDestroyManager::GameState::RoundEnd) {
            auto& client = services::realtime::RealtimeClient::Current();
            if (auto* me = client.LocalPlayer()) me->SetCustomProperties({{"plantedBomb", 1}});
            Value::Array plant{transform().position(), client.Time()};
            SearchAndDestroyManager::SetGameState(kPlantReason, SearchAndDestroyManager::GameState::BombPlanted,
                                                  &plant);
        }
        FillSlot(2, kKnifeWeapon, -1);
    }
    RefreshIcons(0);
    if (giveBomb || isPlanting) SetWeapon(2, true);
    if (auto* input = GetComponent<PlayerInput>()) input->OnInventoryChanged();
}

void Shooter::NewVozaDaruziRoundStarted(std::vector<int>* useWeapons, int planterId, int myTeam) {
    if (!isMine) return;
    int team = myTeam;
    if (team == TeamMember::kNoTeam && teamMember) team = teamMember->thisTeamCode;
    const bool attacking = team == TeamMember::T_CODE;
    std::vector<int> fallback;
    // A list passed in is edited in place: it grows to at least three entries and its third is
    // overwritten, so the caller sees these changes. Without one, a default pistol slot is chosen
    // by team.
    std::vector<int>& weapons = useWeapons ? *useWeapons : fallback;
    if (!useWeapons) fallback = {-1, attacking ? 11 : 8, 3, -1, -1};
    if (weapons.size() < 3) weapons.resize(3, -1);
    NetworkView* view = networkView();
    // Whatever the list held here, the chosen planter gets the bomb and everyone else the knife.
    // For a non-planter {4, 9} becomes {4, 9, knife, -1, -1}.
    weapons[2] = view && planterId == view->OwnerActorNr() ? kBombWeapon : kKnifeWeapon;
    auto& loadout = selectedWeaponIndexes();
    for (size_t i = 0; i < loadout.size(); ++i) loadout[i] = i < weapons.size() ? weapons[i] : -1;
    RebuildMagazines();
    RefreshIcons(1);
    SetWeapon(1, true);
}

void Shooter::OnSpawnedBattleRoyale() {
    if (!isMine) return;
    // Replaces the whole loadout, so weapons carried before landing are dropped.
    selectedWeaponIndexes() = kBattleRoyaleLandingLoadout;
    RebuildMagazines();
    RefreshIcons(0);
    SetWeapon(0, true);
    if (crosshair) {
        crosshair->SetCrosshairStyle(static_cast<int>(CrosshairReticle::CrosshairStyle::Regular));
        crosshair->centerPoint = true;
    }
}

// Expects the new weapons to be in the loadout already and the magazines to be built; it refills
// them, tells the other copies and equips. Maximum health changes only when the class is found in
// the catalogue.
void Shooter::OnClassChangedExternally(int newClass, int localWeaponIndexToSet) {
    if (!isMine) return;
    if (Health* health = GetComponent<Health>()) {
        const WeaponCarrierData* catalogue = Catalogue();
        if (catalogue && newClass >= 0 && newClass < static_cast<int>(catalogue->classes.size()) &&
            catalogue->classes[static_cast<size_t>(newClass)])
            health->OnMaxHpChanged(catalogue->classes[static_cast<size_t>(newClass)]->health);
    }
    const auto& loadout = selectedWeaponIndexes();
    // Slots 3 and 4 are not part of the class, so weapons there keep their rounds.
    for (size_t i = 0; i < 3; ++i) localWeaponAmmos[i] = localMaxWeaponAmmos[i] = MagazineOf(loadout[i]);
    RefreshIcons(0);
    if (NetworkView* view = networkView())
        view->RPC("RPCOnClassChanged", RpcTarget::All, newClass, WeaponCarrier::currentSkinIndex(),
                  PlayerDataStore::GetInt("hat", WeaponCarrier::NO_HAT));
    // A negative index keeps the current slot; forcing rebuilds the weapon, which may differ in
    // that same slot.
    SetWeapon(localWeaponIndexToSet < 0 ? currentLocalWeaponIndex() : localWeaponIndexToSet, true);
    if (auto* input = GetComponent<PlayerInput>()) input->OnClassChangedExternally();
}

void Shooter::HandleInventorySwap(int indexA, int indexB) {
    if (!isMine || !SlotIsValid(indexA) || !SlotIsValid(indexB)) return;
    // The pending pick was asked for the weapon in hand; the slots stay as they are until it resolves.
    if (PickableWeapon::isPickPending()) {
        engine::Debug::LogError("Slow Down! PickableWeapon.isPickPending!");
        return;
    }
    auto& loadout = selectedWeaponIndexes();
    auto a = static_cast<size_t>(indexA), b = static_cast<size_t>(indexB);
    // Weapon, rounds and maximum move together; otherwise a half-empty gun would take over the
    // other slot's magazine.
    std::swap(loadout[a], loadout[b]);
    std::swap(localWeaponAmmos[a], localWeaponAmmos[b]);
    std::swap(localMaxWeaponAmmos[a], localMaxWeaponAmmos[b]);
    // An empty slot dragged onto the weapon: the weapon is now in the dragged slot, which takes the hand.
    const int select = loadout[b] != -1 ? indexB : indexA;
    SetWeapon(select, true);
    RefreshIcons(select);
    if (auto* input = GetComponent<PlayerInput>()) input->OnInventoryChanged();
}

// ---- Switching ----

Weapon* Shooter::MakeWeapon(int weaponIndex, engine::Transform& parent) {
    // Shared by SetWeapon and RPCSetWeapon. It returns null for a weapon outside the catalogue;
    // both callers check that beforehand and use the result without a test.
    const WeaponRecord* record = WeaponAt(weaponIndex);
    if (!record) return nullptr;
    auto& object = gameObject().world().CreateGameObject(record->name + "(Clone)");
    object.transform().SetParent(&parent, false);
    Weapon& weapon = AddWeaponOf(object, record->family);
    Weapon::Configure(weapon, *record);
    DressWeaponModel(weapon);
    weapon.myShooter = this;
    // Every weapon is held by the first-person hands, dressed in the character's body.
    auto& hands = gameObject().world().CreateGameObject("Hands");
    hands.transform().SetParent(&object.transform(), false);
    hands.AddComponent<engine::SkinnedMeshRenderer>();
    weapon.handsModel = hands;
    weapon.handsMeshRenderer = hands;
    // A gun's flash at its muzzle, hidden until a shot shows it.
    if (!weapon.bulletPrefab.empty()) {
        auto& flash = gameObject().world().CreateGameObject("MuzzleFlash");
        flash.transform().SetParent(&object.transform(), false);
        flash.AddComponent<MuzzleFlash>();
        flash.SetActive(false);
    }
    return &weapon;
}

// The checks come before the old weapon is touched, so a refused switch leaves it in hand, though
// aiming is reset even then. After that the order is: stop the reload, remove the old weapon,
// build the new one, copy its values, update the display and tell the others.
void Shooter::SetWeapon(int localweaponIndex, bool force) {
    if (!isMine) return;
    PlayerInput* input = GetComponent<PlayerInput>();
    if (input) input->ResetAim();
    if (PickableWeapon::isPickPending()) {
        engine::Debug::LogError("Slow Down! PickableWeapon.isPickPending!");
        return;
    }
    const auto& loadout = selectedWeaponIndexes();
    int slot = localweaponIndex;
    if (!SlotIsValid(slot) || loadout[static_cast<size_t>(slot)] == -1) return;
    // Asking again for the slot in hand does nothing, except that slot 3 moves on to a filled slot
    // 4. From slot 4 the same key asks for 3, a different slot, so it toggles between the two.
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
    // Skins are stored per weapon, weapon 30 under "weapon30skin"; -1 means none was chosen.
    const int skinIndex = PlayerDataStore::GetInt("weapon" + std::to_string(weaponIndex) + "skin", -1);

    // A stopped reload does not reach its own cleanup, so the bar and the flag are reset here. If
    // the flag stayed set, StartReload would refuse from then on.
    if (currentReload) StopCoroutine(currentReload);
    currentReload = {};
    SetActive(reloadingImage, false);
    isReloading = false;
    engine::World::Require().prefs().SetInt(kLastWeaponPref, slot);
    for (size_t i = 0; i < weaponIcons.size() && i < loadout.size(); ++i)
        if (WeaponGameplayIcon* icon = weaponIcons[i].get(); icon && loadout[i] != -1)
            icon->UpdateVisual(static_cast<int>(i) == slot);

    if (Weapon* old = currentLocalWeapon.get()) {
        // Planting has to end while the bomb still exists.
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
    DressHands(*weapon);

    // Must precede the ammo tip below, because GetCurrentAmmo reads the rounds of this slot.
    currentLocalWeaponIndex() = slot;
    currentFireRate = weapon->fireRate;
    currentRange = weapon->maxDistance;
    currentDamage = DamageOf(*weapon);
    currentReloadTime = weapon->reloadTime;
    changeWeaponTimer = Now() + weapon->changeWeaponTimerAdd;
    // Holds back the first shot after a switch: at time 10 the shooting timer is set to 10.12.
    shootingTimer = Now() + kSwitchShotDelay;

    lastRequestedAimWhenImpossible() = kNoAimRequest;
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound("gunpickup");
    ShowBottomTip(GetCurrentAmmo() == 0 && !PlatformDetector::isMobileWeb());
    WriteAmmoText();
    if (crosshair) crosshair->SetCrosshairStyle(weapon->crosshairStyle);
    // Done after the model and hands were attached, so that they get the weapon layer too.
    weapon->gameObject().SetLayerRecursively(kWeaponLayer);

    if (PlatformDetector::isMobile() && input) {
        const bool aims = dynamic_cast<AimableWeapon*>(weapon) || dynamic_cast<RocketLauncher*>(weapon);
        const bool sniper = dynamic_cast<Sniper*>(weapon) != nullptr;
        // The flag is true for snipers in any mode; other aimable weapons and rocket launchers get
        // it outside bomb defuse.
        input->OnMobileSetWeapon(aims ? (CurrentModeId() != GameMode::BOMB_DEFUSE_ID || sniper) : sniper);
    }

    if (NetworkView* view = networkView()) {
        // Removing the previous buffered call leaves a late joiner with the current weapon only,
        // not the whole history of switches.
        services::realtime::RealtimeClient::Current().RemoveBufferedRPCs(*view, "RPCSetWeapon");
        view->RPC("RPCSetWeapon", RpcTarget::OthersBuffered, weaponIndex, skinIndex);
    }
}

void Shooter::RPCSetWeapon(int weaponIndex, int skinIndex) {
    // Checked before anything is destroyed, so a bad index leaves the visible weapon as it was.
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
        // An index outside the list is pulled to its nearest end: with 40 skins, 55 becomes 39.
        // Only -1 selects the default skin.
        const auto& skin = catalogue->allWeaponSkins[static_cast<size_t>(std::clamp(skinIndex, 0, last))];
        if (skin) weapon->SetSkin(true, skin->isTextureRaw, skin->skinName);
    } else if (!TextHelpers::IsBlank(weapon->defaultSkinName)) {
        weapon->SetSkin(true, true, weapon->defaultSkinName);
    }
    weapon->isLocal = false;

    engine::Vector3 pose;
    bool posed = true;
    // Knife, grenade and bomb need their model moved to sit in the character's hand; other
    // families keep the position they were built with.
    if (dynamic_cast<Knife*>(weapon)) pose = {-0.12f, -0.03f, 1.48f};
    else if (dynamic_cast<Grenade*>(weapon)) pose = {0.64f, 1.43f, -0.25f};
    else if (dynamic_cast<Bomb*>(weapon)) pose = {-0.16f, 0.28f, 0.15f};
    else posed = false;
    if (posed)
        if (engine::GameObject* model = weapon->GetFirstWeaponRendererObject())
            model->transform().SetLocalPosition(pose);
    // MakeWeapon adds first-person hands to whatever it builds. This copy is held by the
    // character's own body, so they are removed along with the animators.
    if (engine::GameObject* hands = weapon->handsModel.get()) engine::World::Require().Destroy(*hands);
    for (engine::Animator* animator : weapon->gameObject().GetComponentsInChildren<engine::Animator>(true))
        engine::World::Require().Destroy(*animator);
    weapon->transform().SetLocalPosition({0, 0, 0});
    if (characterAnimatorManager) characterAnimatorManager->SetHoldAnimation(static_cast<int>(weapon->weaponType));
}

void Shooter::DressHands(Weapon& weapon) {
    CharacterSkinManager* skins = characterSkinManager ? characterSkinManager.get()
                                                       : GetComponentInChildren<CharacterSkinManager>(true);
    if (!skins) return;
    bool transparent = false;
    const std::optional<std::string> texture = skins->GetCurrentTexture(transparent);
    if (!texture) return;
    // The texture may arrive after another switch, so the callback holds references and gives up
    // if the weapon, its hands or the skin manager are gone.
    engine::Ref<Weapon> dressed = weapon;
    engine::Ref<CharacterSkinManager> skin = *skins;
    TextureLoader::GetTexture2DOf(
        true, kHandsTexturePrefix + *texture,
        [dressed, skin, transparent](std::shared_ptr<engine::Texture2D> loaded) {
            if (!dressed || !skin || !dressed->handsMeshRenderer) return;
            auto* hands = dressed->handsMeshRenderer->GetComponent<engine::SkinnedMeshRenderer>();
            if (!hands) return;
            skin->SetMaterial(*hands, transparent);
            // A failed load falls back to the default character texture.
            hands->material->mainTexture = loaded ? std::move(loaded) : skin->defaultCharacterTexture;
        },
        engine::FilterMode::Point);
}

// ---- Enabling ----

void Shooter::OnEnable() {
    PlayerController::RegisterShooter(*this);
    engine::Ref<Shooter> self = *this;
    // The handler is kept so that OnDisable can remove it. If it stayed registered, enabling again
    // would run each swap twice, and the second would undo the first.
    inventorySwapHandler = InventorySwap::OnInventorySwap().Add([self](int a, int b) {
        if (self) self->HandleInventorySwap(a, b);
    });
}

void Shooter::OnDisable() {
    PlayerController::UnregisterShooter(*this);
    InventorySwap::OnInventorySwap().Remove(inventorySwapHandler);
}

void Shooter::RPCOnClassChanged(int newClass, int skinIndex, int hatIndex) {
    const WeaponCarrierData* catalogue = Catalogue();
    // One value out of range rejects the whole message, so class, skin and hat change together or
    // not at all. Before the catalogue is loaded, class and hat have no range to be checked
    // against.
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
    // The time grows with the missing rounds: with 5 of 8 left, the first three entries of the
    // list are added. A shorter list adds what it has.
    if (weapon)
        for (int i = 0; i < c - m && i < static_cast<int>(weapon->bulletAddReloadTimes.size()); ++i)
            reloadTime += weapon->bulletAddReloadTimes[static_cast<size_t>(i)];
    if (m >= c || isReloading || !weapon) co_return;

    weapon->Reload(m);
    SetActive(reloadingImage, true);
    isReloading = true;
    // The bar shrinks from 1 towards 0 as remaining / start. The loop is entered only with a
    // positive time, so the division is never by zero.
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
    // Cleared so that SetWeapon does not try to stop a reload that has already finished.
    currentReload = {};
    // Rounds are added at the very end, so switching away in the middle of a reload gains none.
    localWeaponAmmos[static_cast<size_t>(slot)] = localMaxWeaponAmmos[static_cast<size_t>(slot)];
    WriteAmmoText();
    if (Weapon* now = currentLocalWeapon.get()) now->EndReload();
}

void Shooter::ParkourModeRespawn() {
    NetworkView* view = networkView();
    // The respawn is a death with the player himself as the killer.
    if (Health* health = GetComponent<Health>()) health->LocalDie(view ? view->Owner() : nullptr, this, "", true);
}

// ---- Switching input (owner) ----

void Shooter::UpdateSwitchingInput(PlayerInput& input) {
    const auto& loadout = selectedWeaponIndexes();
    // In gun game the ladder decides the weapon, and on an ATV none can be switched.
    const bool free = !isGunGame() && !currentATV;
    engine::Input& keys = engine::Input::Current();
    float scroll = !PlayerInput::isChatFocused() ? keys.mouseScrollDelta.y : 0;
    if (scroll > 0) ++currentMouseWheelWeaponIndex;
    else if (scroll < 0) --currentMouseWheelWeaponIndex;
    else if (keys.GetButtonDown("LB")) --currentMouseWheelWeaponIndex;
    else if (keys.GetButtonDown("RB")) ++currentMouseWheelWeaponIndex;
    currentMouseWheelWeaponIndex = std::clamp(currentMouseWheelWeaponIndex, 0, kSlots - 1);
    // Stepping onto an empty slot goes back by one: from slot 2 with slot 3 empty, scrolling up
    // gives 3, then 2 again, and no switch follows.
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
        // In parkour the reload key has two meanings: 2 seconds after the start it reloads, 4
        // seconds after it respawns.
        if (CurrentModeId() == GameMode::PARKOUR_ID && Now() - startedAt > kParkourRespawnAfter) {
            lastParkourRespawnKeyPressed = Now();
            ParkourModeRespawn();
        } else {
            StartReload();
        }
    }
    lastMouseWheelWeaponIndex = currentMouseWheelWeaponIndex;
}

// Trick mode gives snipers a fixed 450 damage in place of the weapon's own value.
int Shooter::DamageOf(const Weapon& weapon) const {
    return CurrentModeId() == GameMode::TRICK_ID && dynamic_cast<const Sniper*>(&weapon)
               ? static_cast<int>(kTrickSniperDamage)
               : weapon.damage;
}

} // namespace zarn
