/*
 * Finds catalogue indexes for weapons and items, clamps hat and emote choices, and picks and
 * applies the player's class and skin. One holder at a time is the shared instance behind the
 * static lookups, and the catalogue sizes it records stay usable when no holder has data.
 * GetCurrentClass finds the class index, SetClass applies a class by updating skin, device setting
 * and loadout, and skin changes pass through RefreshSkinWith to whichever characters are hooked
 * up.
 */
#include "catalogue/WeaponCarrier.h"

#include "data/PlayerDataStore.h"
#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <cctype>

namespace zarn {

namespace {

constexpr const char* CLASS_KEY = "class";
constexpr const char* SKIN_KEY = "skin";
constexpr const char* HAT_KEY = "hat";

// Below the lower bound gives the lower bound; otherwise above the upper gives
// the upper, so an empty list gives the upper (one below the lower).
int ClampLowerFirst(int value, int lower, int upper) {
    // std::clamp is undefined when the bounds cross, as they do for an empty list: with no emotes
    // they are 0 and -1, so index 0 gives -1 while index -3 gives 0.
    if (value < lower) return lower;
    if (value > upper) return upper;
    return value;
}

WeaponCarrier::CatalogueSizes SizesOf(const WeaponCarrierData& data) {
    return {static_cast<int>(data.allHats.size()), static_cast<int>(data.emotes.size())};
}

// The sizes of the live holder's catalogue, else those the last holder left.
WeaponCarrier::CatalogueSizes CurrentSizes() {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    if (carrier && carrier->data) return SizesOf(*carrier->data);
    return WeaponCarrier::Sizes();
}

} // namespace

void WeaponCarrier::Awake() {
    // Claims the place only when it is free; Start takes it regardless.
    if (!instance()) TakeInstance();
}

// The last holder to start wins.
void WeaponCarrier::Start() { TakeInstance(); }

// The player-data store clamps stored hats and emotes between scenes too.
void WeaponCarrier::OnDestroy() {
    // A holder that has been replaced must not overwrite the sizes its successor recorded.
    if (instance() == this && data) Sizes() = SizesOf(*data);
}

void WeaponCarrier::TakeInstance() {
    Statics().instance = this;
    if (data) Sizes() = SizesOf(*data);
}

std::string WeaponCarrier::WeaponNameKey(const std::string& name) {
    static const std::string clone = "(Clone)";
    std::string key = name;
    // The marker is matched with its capital C, so it has to go before the lower-casing. The
    // search restarts after each cut and removes repeats too: "Big Gun(Clone)(Clone)" ends as
    // "biggun".
    for (size_t at = key.find(clone); at != std::string::npos; at = key.find(clone)) key.erase(at, clone.size());
    key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
    key = TextHelpers::ToLower(key);
    return key;
}

int WeaponCarrier::RealIndexOfWeapon(const WeaponRecord* weapon) {
    WeaponCarrier* carrier = instance();
    return carrier ? carrier->InstanceRealIndexOfWeaponByName(weapon) : NOT_FOUND;
}

int WeaponCarrier::InstanceRealIndexOfWeaponByName(const WeaponRecord* weapon) const {
    if (!weapon) return NOT_FOUND;
    return InstanceRealIndexOfWeaponByName(weapon->name);
}

int WeaponCarrier::InstanceRealIndexOfWeaponByName(const std::string& objectName) const {
    std::string key = WeaponNameKey(objectName);
    if (data) {
        const auto& weapons = data->allWeapons;
        // Empty slots are skipped and the first match wins, so two weapons whose names differ only
        // in case or spaces both resolve to the earlier one.
        for (size_t i = 0; i < weapons.size(); ++i)
            if (weapons[i] && WeaponNameKey(weapons[i]->name) == key) return static_cast<int>(i);
    }
    engine::Debug::LogError("InstanceRealIndexOfWeaponByName: weapon " + objectName + " NOT FOUND!!");
    return NOT_FOUND;
}

int WeaponCarrier::RealIndexOfItem(const Item* item) {
    WeaponCarrier* carrier = instance();
    return carrier ? carrier->InstanceRealIndexOfItem(item) : NOT_FOUND;
}

// The result is a position within the list of the item's own kind, so equal indexes of a hat and
// an emote are unrelated. A null item is logged, a missing catalogue is not.
int WeaponCarrier::InstanceRealIndexOfItem(const Item* item) const {
    if (!item) {
        engine::Debug::LogError("Item is null");
        return NOT_FOUND;
    }
    if (!data) return NOT_FOUND;
    // Tested in this order; a subclass counts as its base.
    if (dynamic_cast<const CharacterSkin*>(item)) return FindIndexByName(data->characterCustomSkins, item->name);
    if (dynamic_cast<const Hat*>(item)) return FindIndexByName(data->allHats, item->name);
    if (dynamic_cast<const CaseData*>(item)) return FindIndexByName(data->caseDatas, item->name);
    if (dynamic_cast<const WeaponSkin*>(item)) return FindIndexByName(data->allWeaponSkins, item->name);
    if (dynamic_cast<const Emote*>(item)) return FindIndexByName(data->emotes, item->name);
    engine::Debug::LogError(std::string("Unsupported type: ") + item->TypeName());
    return NOT_FOUND;
}

// NO_HAT is the lower bound, so the choice of no hat passes unchanged; with 10 hats the highest
// result is 9.
int WeaponCarrier::SafeHatIndex(int index) { return ClampLowerFirst(index, NO_HAT, CurrentSizes().hats - 1); }

int WeaponCarrier::SafeEmoteIndex(int index) { return ClampLowerFirst(index, 0, CurrentSizes().emotes - 1); }

// Returns a pointer the catalogue still owns, or null after logging; `caller` serves only the log
// text.
WeaponClass* WeaponCarrier::ClassAt(int classIndex, const char* caller) const {
    if (data && classIndex >= 0 && classIndex < static_cast<int>(data->classes.size()))
        return data->classes[classIndex].get();
    engine::Debug::LogError(std::string(caller) + ": class " + std::to_string(classIndex) +
                            " is not in the catalogue");
    return nullptr;
}

// Also updates the shared currentClassIndex, but leaves skin and loadout alone; those change in
// SetClass. A stored index outside the catalogue still comes back in `classIndex`, with a null
// class.
WeaponClass* WeaponCarrier::GetCurrentClass(int& classIndex) {
    // The class is the device's (SetClass keeps it there), so the device is
    // asked whether there is one: a signed-in account's marker says nothing of
    // this device. The drawn class is kept on the device too, and the account
    // still gets its marker.
    engine::PlayerPrefs& device = engine::PlayerPrefs::Current();
    int index;
    if (device.HasKey(CLASS_KEY)) {
        index = device.GetInt(CLASS_KEY, 0);
    } else {
        // initialClasses lists class indexes, so the draw picks a slot and the slot's content is
        // kept: with {0, 2, 5}, slot 1 gives class 2. The list must not be empty.
        index = initialClasses[engine::Random::Current().Range(0, static_cast<int>(initialClasses.size()))];
        device.SetInt(CLASS_KEY, index);
        if (PlayerDataStore::IsLoggedIn()) PlayerDataStore::SetInt(CLASS_KEY, index);
    }
    currentClassIndex() = index;
    classIndex = index;
    return ClassAt(index, "GetCurrentClass");
}

void WeaponCarrier::SetClass(int classIndex) {
    WeaponClass* chosen = ClassAt(classIndex, "SetClass");
    if (!chosen) return;
    // A custom skin survives a change of class; otherwise class 3 takes skin 3, or its override if
    // it has one. This runs before currentClassIndex changes because currentSkinIndex can fall
    // back to it and must still see the old class.
    if (!IsCustomSkin(currentSkinIndex()))
        SetCurrentSkinIndex(chosen->overrideCharacterSkinIndex == WeaponClass::NONE
                                ? classIndex
                                : chosen->overrideCharacterSkinIndex);
    currentClassIndex() = classIndex;
    engine::PlayerPrefs::Current().SetInt(CLASS_KEY, classIndex);
    std::vector<int> loadout = chosen->finalWeaponIndexes();
    Loadout& selected = selectedWeaponIndexes();
    // Clearing first keeps the previous class's weapons out of the slots a shorter loadout does
    // not reach; entries beyond the last slot are dropped.
    selected.fill(WeaponClass::NONE);
    std::copy_n(loadout.begin(), std::min(loadout.size(), selected.size()), selected.begin());
}

WeaponClass* WeaponCarrier::GetRandomClass(int& index) {
    int count = data ? static_cast<int>(data->classes.size()) : 0;
    auto drawable = [&](int i) { return i != currentClassIndex() && data->classes[i]->canGetChosenRandomly; };
    bool any = false;
    for (int i = 0; i < count && !any; ++i) any = drawable(i);
    if (!any) {
        index = currentClassIndex();
        return ClassAt(index, "GetRandomClass");
    }
    // Redraws until an eligible class comes up. The scan above has shown that one exists, without
    // which this loop would never end. The drawn class is only returned; SetClass applies it.
    do index = engine::Random::Current().Range(0, count);
    while (!drawable(index));
    return data->classes[index].get();
}

bool WeaponCarrier::IsCustomSkin(int skinIndex) const {
    if (!data) return false;
    const auto& skins = data->characterCustomSkins;
    // Compares each skin's own skinIndex, not its position in the list.
    return std::any_of(skins.begin(), skins.end(), [&](const auto& s) { return s && s->skinIndex == skinIndex; });
}

int WeaponCarrier::currentSkinIndex() {
    // A stored 0 stands for no separate choice and follows the class: with class 4 the result is
    // 4.
    return _currentSkinIndex() != 0 ? _currentSkinIndex() : currentClassIndex();
}

void WeaponCarrier::SetCurrentSkinIndex(int value) {
    // The characters get the new value as an argument because the shared index is updated last; a
    // hook that calls currentSkinIndex() still sees the old skin.
    RefreshSkinWith(value);
    PlayerDataStore::SetInt(SKIN_KEY, value);
    _currentSkinIndex() = value;
}

void WeaponCarrier::RefreshSkinWith(int skin) {
    // The hat is read again and sent along so that a change of skin keeps it. Either hook may be
    // unset and is then skipped.
    int hat = PlayerDataStore::GetInt(HAT_KEY, NO_HAT);
    const SkinHooks& wearers = skinHooks();
    if (wearers.menuCharacter) wearers.menuCharacter(skin, hat);
    if (wearers.matchCharacters) wearers.matchCharacters(skin, hat);
}

} // namespace zarn
