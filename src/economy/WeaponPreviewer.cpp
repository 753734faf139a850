/*
 * Puts one catalogue weapon on a stage object as a model to look at, with its name or its skin's
 * name above it. SetWeapon does the work: it empties the stage, rebinds the customize button,
 * finds the record through WeaponCarrier, builds a Weapon from it, applies the skin stored in
 * PlayerDataStore and strips the parts a preview does not use. InitialSet lets only its first call
 * through to SetWeapon, and Build creates the objects that both rely on.
 */
#include "economy/WeaponPreviewer.h"

#include "catalogue/WeaponCarrier.h"
#include "combat/Knife.h"
#include "combat/Weapon.h"
#include "data/PlayerDataStore.h"
#include "economy/ItemInspectPanel.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "shell/TextHelpers.h"
#include "shell/UiTemplate.h"

#include <string>
#include <utility>

namespace zarn {

namespace {

// Held in the world's statics, so each world has its own current previewer.
struct PreviewerStatics {
    engine::Ref<WeaponPreviewer> instance;
};

} // namespace

WeaponPreviewer* WeaponPreviewer::instance() { return engine::World::CurrentStatics<PreviewerStatics>().instance.get(); }

void WeaponPreviewer::OnEnable() { engine::World::CurrentStatics<PreviewerStatics>().instance = this; }

void WeaponPreviewer::InitialSet(int weaponIndex, std::function<void()> customizePressed) {
    if (initiated) return;
    // Set before SetWeapon runs, so a first call that finds no weapon still uses up the initial
    // set; later changes go through SetWeapon.
    initiated = true;
    SetWeapon(weaponIndex, std::move(customizePressed));
}

void WeaponPreviewer::SetWeapon(int weaponIndex, std::function<void()> customizePressed) {
    if (!weaponInspectParent) return;
    engine::Transform& stage = weaponInspectParent->transform();
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
    // once.
    for (int i = stage.childCount() - 1; i >= 0; --i) world().Destroy(stage.GetChild(i)->gameObject());
    if (customizeButton) {
        // Without the clear, each weapon change would add another handler and one press would run
        // them all. The callback is tested before the call because an empty std::function throws
        // when invoked.
        customizeButton->onClick.Clear();
        customizeButton->onClick.Add([customizePressed] {
            if (customizePressed) customizePressed();
        });
    }

    WeaponCarrier* carrier = WeaponCarrier::instance();
    const WeaponCarrierData* data = carrier ? carrier->data.get() : nullptr;
    // By this point the old weapon is gone and the button is rebound, so a failed lookup leaves
    // the stage empty and the name text as it was.
    if (!data || weaponIndex < 0 || weaponIndex >= static_cast<int>(data->allWeapons.size()) ||
        !data->allWeapons[static_cast<size_t>(weaponIndex)]) {
        engine::Debug::LogError("WeaponPreviewer: no catalogue weapon " + std::to_string(weaponIndex));
        return;
    }
    const WeaponRecord& record = *data->allWeapons[static_cast<size_t>(weaponIndex)];
    weaponInspectParent->SetActive(true);
    engine::GameObject& copy = world().CreateGameObject(record.name);
    copy.transform().SetParent(&stage, false);
    Weapon& weapon = Weapon::AddFromRecord(copy, record);
    weapon.isLocal = false;
    for (int i = 0; i < copy.transform().childCount(); ++i) copy.transform().GetChild(i)->SetLocalPosition({0, 0, 0});
    copy.transform().SetLocalPosition({0, 0, 0});

    // Weapon 3 reads the key "weapon3skin"; -1 stands for no stored choice.
    int skin = PlayerDataStore::GetInt(engine::Format("weapon{0}skin", {weaponIndex}), -1);
    // A stored choice the catalogue does not hold shows the weapon's own look.
    if (skin != -1 && (skin < 0 || skin >= static_cast<int>(data->allWeaponSkins.size()) ||
                       !data->allWeaponSkins[static_cast<size_t>(skin)])) {
        engine::Debug::LogError("WeaponPreviewer: stored skin " + std::to_string(skin) + " of weapon " +
                                std::to_string(weaponIndex) + " is not in the catalogue");
        skin = -1;
    }
    if (skin == -1) {
        if (!TextHelpers::IsBlank(record.defaultSkinName)) weapon.SetSkin(true, true, record.defaultSkinName);
        if (nameTxt) nameTxt->text = record.name;
    } else {
        // The check above turned any index outside the list, or at an empty entry, into -1, so
        // this lookup is in range.
        const WeaponSkin& chosen = *data->allWeaponSkins[static_cast<size_t>(skin)];
        weapon.SetSkin(true, chosen.isTextureRaw, chosen.skinName);
        if (nameTxt) nameTxt->text = ItemInspectPanel::SplitWeaponName(chosen.name);
    }

    if (auto* knife = dynamic_cast<Knife*>(&weapon)) {
        if (engine::GameObject* model = knife->GetFirstWeaponRendererObject()) {
            // The knife's model moves from the copy to the stage itself, beside the copy, so the
            // turn below is relative to the stage. With an extra rotation of (10, 0, 5) the angles
            // become (-120, 90, 5).
            model->transform().SetParent(&stage, false);
            model->transform().SetLocalPosition({0, 0, 0});
            const engine::Vector3 extra = knife->inspectRotateExtra;
            model->transform().SetLocalEulerAngles({extra.x - 130, extra.y + 90, extra.z});
            knife->CenterForInspect(*model);
        }
    }
    if (weapon.handsModel) world().Destroy(*weapon.handsModel);
    if (engine::Animator* animator = copy.GetComponent<engine::Animator>()) copy.RemoveComponent(*animator);
    for (engine::AudioSource* source : copy.GetComponentsInChildren<engine::AudioSource>(true))
        source->gameObject().RemoveComponent(*source);
    // Larger weapons are shrunk to a similar size: a relative size of 2 scales the stage to 0.5.
    // Zero or negative sizes count as 1, which also avoids a division by zero.
    const float size = record.relativeWeaponSize > 0 ? record.relativeWeaponSize : 1;
    stage.SetLocalScale({1 / size, 1 / size, 1 / size});
    // Done last so that the objects created during this call get the preview layer too.
    weaponInspectParent->SetLayerRecursively(ItemInspectPanel::PREVIEW_LAYER);
}

WeaponPreviewer& WeaponPreviewer::Build(engine::GameObject& parent) {
    engine::GameObject& root = ui::Child(parent, "WeaponPreviewer", {}, {600, 400});
    auto& previewer = root.AddComponent<WeaponPreviewer>();
    previewer.nameTxt = ui::Label(root, "NameTxt", "", {0, 170}, {600, 50});
    // Built without a handler; SetWeapon attaches one.
    previewer.customizeButton = ui::TextButton(root, "CustomizeButton", "", {});
    engine::GameObject& stage = root.world().CreateGameObject("WeaponInspectParent");
    stage.transform().SetParent(&root.transform(), false);
    stage.SetLayerRecursively(ItemInspectPanel::PREVIEW_LAYER);
    previewer.weaponInspectParent = stage;
    return previewer;
}

} // namespace zarn
