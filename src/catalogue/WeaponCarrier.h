#pragma once

#include "catalogue/Item.h"
#include "catalogue/WeaponCarrierData.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/World.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace zarn {

/*
  The scene's holder of the content catalogue, and the keeper of the player's
  current class and character skin. A weapon or item is its index in its
  catalogue list; lookups give -1 for what the catalogue does not hold.
  The class and skin outlive the scene (they are per client); the holder and
  its data belong to the scene. A stored character skin of 0 means "the skin of
  the current class", which is why currentSkinIndex() follows the class then.
  The loadout the class hands out is kept here too, per client; the combat
  controller reads and changes it as Shooter::selectedWeaponIndexes().
*/
class WeaponCarrier : public engine::MonoBehaviour {
public:
    static constexpr int NO_HAT = -1;
    static constexpr int NOT_FOUND = -1;
    // The classes a player's first class is drawn from.
    static constexpr std::array<int, 3> initialClasses{0, 5, 7};

    std::shared_ptr<WeaponCarrierData> data;

    // The sizes the clamps of stored hat and emote indexes use while no holder
    // is alive; the last holder to take the instance leaves its own here.
    struct CatalogueSizes {
        int hats = 0;
        int emotes = 0;
    };
    // Who else wears the player's skin: the menu's character and, in a match,
    // every lobby character. The menu screen and the match controller fill their
    // hook when they wake, and each asks its live instance when called; an empty
    // hook counts as no instance.
    struct SkinHooks {
        std::function<void(int skin, int hat)> menuCharacter;
        std::function<void(int skin, int hat)> matchCharacters;
    };
    // Catalogue indexes by slot, -1 an empty slot.
    using Loadout = std::array<int, WeaponClass::SLOTS>;
    struct CarrierStatics {
        engine::Ref<WeaponCarrier> instance;
        int currentClassIndex = 0;
        int _currentSkinIndex = 0;
        CatalogueSizes sizes;
        Loadout selectedWeaponIndexes{4, 1, 2, -1, -1};
        SkinHooks skinHooks;
    };
    static CarrierStatics& Statics() { return engine::World::CurrentStatics<CarrierStatics>(); }
    static CatalogueSizes& Sizes() { return Statics().sizes; }
    static Loadout& selectedWeaponIndexes() { return Statics().selectedWeaponIndexes; }
    static SkinHooks& skinHooks() { return Statics().skinHooks; }

    static WeaponCarrier* instance() { return Statics().instance.get(); }
    static bool TryGetInstance(WeaponCarrier*& out) {
        out = instance();
        return out != nullptr;
    }
    static int& currentClassIndex() { return Statics().currentClassIndex; }
    static int& _currentSkinIndex() { return Statics()._currentSkinIndex; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Weapon lookup by the object's name: "(Clone)" and spaces are ignored, and
    // so is case, so a spawned copy finds its template; the first match wins.
    static int RealIndexOfWeapon(const WeaponRecord* weapon);
    int InstanceRealIndexOfWeaponByName(const WeaponRecord* weapon) const;
    int InstanceRealIndexOfWeaponByName(const std::string& objectName) const;
    // The name as weapon lookups compare it.
    static std::string WeaponNameKey(const std::string& name);

    // Item lookup in the list of the item's kind, by exact name.
    static int RealIndexOfItem(const Item* item);
    int InstanceRealIndexOfItem(const Item* item) const;
    template <class T>
    static int FindIndexByName(const std::vector<std::shared_ptr<T>>& items, const std::string& name);

    // -1 (no hat) .. last hat.
    static int SafeHatIndex(int index);
    // 0 .. last emote; -1 when there are no emotes.
    static int SafeEmoteIndex(int index);

    // The current class, drawn from initialClasses and stored on first use.
    // Null (with an error logged) when the index is not in the catalogue.
    WeaponClass* GetCurrentClass(int& classIndex);
    // Changes class and loadout; the skin follows unless it is a bought one.
    void SetClass(int classIndex);
    // Another class that may be drawn at random; the current one when there is none.
    WeaponClass* GetRandomClass(int& index);
    bool IsCustomSkin(int skinIndex) const;

    static int currentSkinIndex();
    // Shows the skin on the lobby characters, stores it as "skin" and keeps it.
    static void SetCurrentSkinIndex(int value);
    static void RefreshSkinWith(int skin);

private:
    void TakeInstance();
    WeaponClass* ClassAt(int classIndex, const char* caller) const;
};

template <class T>
int WeaponCarrier::FindIndexByName(const std::vector<std::shared_ptr<T>>& items, const std::string& name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] && items[i]->name == name) return static_cast<int>(i);
    return NOT_FOUND;
}

} // namespace zarn
