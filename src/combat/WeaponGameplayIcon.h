#pragma once

#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

#include <vector>

namespace zarn {

class WeaponRecord;

// One loadout slot's icon on the HUD; the slot in use is drawn opaque.
class WeaponGameplayIcon : public engine::MonoBehaviour {
public:
    static constexpr float kUnusedAlpha = 0.5f;

    std::vector<engine::Ref<engine::Image>> enableForBr; // shown only in battle royale
    engine::Ref<engine::Image> image;

    // No weapon (and slot -1) hides the icon.
    void Init(const WeaponRecord* withWeapon, int myIndex, bool isUsing);
    void UpdateVisual(bool isUsing);
};

} // namespace zarn
