/*
 * Brings a player's combat controller to life and holds the lookups its other code shares. Awake
 * settles ownership, registers the remote calls, and reads class, skin and hat from the
 * instantiation data before an owned copy sets up its loadout. Start then records the spawn time
 * and, for the owner only, starts the HUD and picks the battle royale path. Lookups answer a bad
 * index or missing catalogue with null, an empty string or -1.
 */
#include "combat/Shooter.h"

#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponRecord.h"
#include "combat/ShooterInternal.h"
#include "combat/WorldBomb.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/CharacterSkinManager.h"
#include "rooms/NetworkManager.h"
#include "shell/DebugNew.h"

namespace zarn {

namespace shooter_internal {

const WeaponCarrierData* Catalogue() {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    return carrier && carrier->data ? carrier->data.get() : nullptr;
}

float Now() { return engine::Time::Current().time; }

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->SetActive(active);
}

// Returns the parent object of the text, so a caller can show or hide the whole tip line; null
// when the text or its parent is missing.
engine::GameObject* LineOf(const engine::Ref<engine::Text>& text) {
    engine::Text* t = text.get();
    engine::Transform* parent = t ? t->transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

WorldBomb* PlantedBomb() {
    SearchAndDestroyManager* rounds = SearchAndDestroyManager::Instance();
    return rounds ? rounds->currentWorldBomb.get() : nullptr;
}

std::string Replace(std::string text, const std::string& token, const std::string& with) {
    // Replaces the first occurrence only; a text without the token comes back unchanged.
    if (size_t at = text.find(token); at != std::string::npos) text.replace(at, token.size(), with);
    return text;
}

} // namespace shooter_internal

using namespace shooter_internal;

namespace {

// WeaponAt finds no record for -1, so the last two slots hold no weapon.
const std::array<int, Shooter::kSlots> kBattleRoyaleLobbyLoadout{9, 6, 37, -1, -1};

} // namespace

// ---- Lookups ----

std::string Shooter::HitTagName(int hitTagNameIndex) {
    // A hit without a part travels as -1 and gets an empty name.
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
    // Unlimited weapons and unknown indexes both give -1, so a caller that must tell them apart
    // has to ask WeaponAt.
    return record && !record->HasUnlimitedAmmo() ? record->maxAmmo : -1;
}

int Shooter::CurrentModeId() const {
    const GameModePtr& mode = NetworkManager::currentGameMode();
    return mode ? mode->id : GameMode::DEFAULT_ID;
}

// ---- Lifecycle ----

void Shooter::Awake() {
    NetworkView* view = networkView();
    // A copy without a view counts as not owned. The flag is set first because the loadout step
    // below and Start depend on it.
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
        // The time is the fifth value; if it is absent or not a double, spawnTime keeps its
        // earlier value.
        if (data.size() > 4 && data[4].Is<double>()) spawnTime = *data[4].If<double>();
    }
    if (!isMine) return;
    StartOwnHud();
    if (!BattleRoyaleManager::Instance()) return;
    // A running match hands over to its own spawn setup; before that, the player gets the fixed
    // lobby loadout.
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
    // A missing entry or one of another type reads as 0, so short data still gives a usable
    // player.
    auto intAt = [&data](size_t i) { return i < data.size() && data[i].Is<int>() ? *data[i].If<int>() : 0; };
    myClassIndex = intAt(0);
    mySkinIndex = intAt(1);
    myHatIndex = intAt(3);
    if (const WeaponCarrierData* catalogue = Catalogue()) {
        // With four classes the valid indexes are 0 to 3, so 4 is logged and becomes 0. Without a
        // catalogue the class and hat checks are skipped.
        if (myClassIndex < 0 || myClassIndex >= static_cast<int>(catalogue->classes.size())) {
            DebugNew::LogWarning("Shooter: class " + std::to_string(myClassIndex) + " is not in the catalogue");
            myClassIndex = 0;
        }
        // NO_HAT is itself a valid choice, so it forms the lower bound.
        if (myHatIndex < WeaponCarrier::NO_HAT || myHatIndex >= static_cast<int>(catalogue->allHats.size())) {
            DebugNew::LogWarning("Shooter: hat " + std::to_string(myHatIndex) + " is not in the catalogue");
            myHatIndex = WeaponCarrier::NO_HAT;
        }
    }
    if (mySkinIndex < 0) {
        DebugNew::LogWarning("Shooter: skin " + std::to_string(mySkinIndex) + " is not a skin");
        mySkinIndex = 0;
    }
    // Comes last, so the character is dressed with the corrected skin and hat.
    ApplyCharacterSkin();
}

void Shooter::ApplyCharacterSkin() {
    if (auto* skins = GetComponentInChildren<CharacterSkinManager>(true)) skins->SetCharacterSkin(mySkinIndex, myHatIndex, false);
}

} // namespace zarn
