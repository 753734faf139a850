#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

#include <functional>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace zarn {

// The class chooser's 3D weapon: one catalogue weapon in the player's chosen
// skin, and the customize button beside it.
class WeaponPreviewer : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> weaponInspectParent;
    engine::Ref<engine::Text> nameTxt;
    engine::Ref<engine::Button> customizeButton;
    bool initiated = false;

    // The preview last enabled, while it lives.
    static WeaponPreviewer* instance();

    void InitialSet(int weaponIndex, std::function<void()> customizePressed);
    void SetWeapon(int weaponIndex, std::function<void()> customizePressed);

    void OnEnable() override;

    // The preview with its stage under `parent` (the stage on render layer 14).
    static WeaponPreviewer& Build(engine::GameObject& parent);
};

} // namespace zarn
