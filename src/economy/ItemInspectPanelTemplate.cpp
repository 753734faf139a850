/*
 * Builds the whole item inspection popup in code and registers that builder under the inspector's
 * template name. Build first puts the panel component on the root, then hangs two trees under it:
 * flat UI children, and a 3D rig with a camera and the model stages. Each part the panel needs
 * later is written into one of its fields as it is made. Button presses come back to the panel
 * through a Ref, while the picture's drag component is given the rig transforms it turns. The
 * stages, the offer row and finally the root itself are left inactive.
 */
#include "economy/ItemInspectPanelTemplate.h"

#include "economy/ItemInspectPanel.h"
#include "economy/RotateCharacter.h"
#include "economy/RotateItemAllAxis.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "player/CharacterSkinManager.h"
#include "shell/UiTemplate.h"

#include <string>

namespace zarn {

namespace {

using engine::GameObject;
using engine::Ref;

// A 3D object under the preview rig, on the preview layer.
GameObject& StageObject(GameObject& parent, const std::string& name) {
    GameObject& go = parent.world().CreateGameObject(name);
    go.transform().SetParent(&parent.transform(), false);
    // Marks only what hangs under the object at this moment, so anything added later needs its own
    // call; children made through StageObject get one each.
    go.SetLayerRecursively(ItemInspectPanel::PREVIEW_LAYER);
    return go;
}

void Build(GameObject& root) {
    // Added before everything else because the same component is looked up again a few lines down
    // to fill panel.rectTransform.
    root.AddComponent<engine::RectTransform>();
    auto& panel = root.AddComponent<ItemInspectPanel>();
    panel.canvasGroup = &root.AddComponent<engine::CanvasGroup>();
    panel.rectTransform = root.GetComponent<engine::RectTransform>();
    // The button handlers copy this Ref and test it on every press, so a press that arrives once
    // the panel is gone does nothing. Capturing the local `panel` reference instead would give
    // them no way to tell.
    Ref<ItemInspectPanel> self = panel;

    panel.coinTxt = ui::Label(root, "CoinTxt", "", {700, 480});
    panel.nameTxt = ui::Label(root, "NameTxt", "", {-500, 350}, {600, 80});
    panel.rarityTxt = ui::Label(root, "RarityTxt", "", {-500, 280}, {600, 50});
    panel.rarityImg = ui::Child(root, "RarityImg", {-500, 220}, {600, 10}).AddComponent<engine::Image>();
    panel.descriptionTxt = ui::Label(root, "DescriptionTxt", "", {-500, 100}, {600, 200});
    panel.ownedTxt = ui::Label(root, "OwnedTxt", "", {-500, -50}, {600, 50});
    panel.worthTxt = ui::Label(root, "WorthTxt", "", {-500, -110}, {600, 50});
    panel.itemIconImg = ui::Child(root, "ItemIconImg", {-800, 350}, {100, 100}).AddComponent<engine::Image>();

    engine::Button& purchase = ui::ImageButton(root, "PurchaseButton", {-500, -250}, {300, 90}, [self] {
        if (self) self->Purchase();
    });
    panel.purchaseButton = purchase;
    panel.purchaseTxt = ui::Label(purchase.gameObject(), "PurchaseTxt");
    engine::Button& equip = ui::ImageButton(root, "EquipButton", {-500, -360}, {300, 90}, [self] {
        if (self) self->EquipButtonPressed();
    });
    panel.equipButton = equip;
    panel.equipButtonTxt = ui::Label(equip.gameObject(), "EquipButtonTxt", "Equip");
    ui::ImageButton(root, "CloseButton", {850, 450}, {90, 90}, [self] {
        if (self) self->Close();
    });

    // The offer row: row > button > label holder > picture.
    GameObject& offerRow = ui::Child(root, "OfferRow", {-500, -470}, {500, 100});
    engine::Button& offer = ui::ImageButton(offerRow, "OpenCaseAgainButton", {}, {500, 100}, [self] {
        if (self) self->OpenCaseAgainPressed();
    });
    GameObject& offerLabel = ui::Child(offer.gameObject(), "OfferLabel", {}, {500, 100});
    offerLabel.AddComponent<engine::Text>().text = "SPIN AGAIN";
    // The picture hangs on the label, so hiding the label hides it too. The panel has a field for
    // this picture but none for the row or the label, which leaves the nesting and the object
    // names as the ways to reach them; change either with care.
    GameObject& offerPicture = ui::Child(offerLabel, "OpenCaseImage", {-200, 0}, {80, 80});
    panel.openCaseImage = offerPicture.AddComponent<engine::Image>();
    offerRow.SetActive(false);

    // What the preview camera sees, shown on the panel; dragging it turns the model.
    GameObject& view = ui::Child(root, "MainRawImage", {300, 0}, {900, 900});
    panel.mainRawImage = view.AddComponent<engine::RawImage>();
    // Its two target transforms do not exist yet; they are filled in once the turntable and the
    // tilt are made below.
    auto& turnItem = view.AddComponent<RotateItemAllAxis>();

    GameObject& rig = StageObject(root, "InspectPreview");
    // The camera and every model stage hang under the rig and move with it. The camera's offset of
    // (0, 1, -4) puts it at (0, -999, -4) in the root's space, 4 units in front of the turntable
    // along z.
    rig.transform().SetLocalPosition({0, -1000, 0});
    GameObject& camera = StageObject(rig, "PreviewCamera");
    camera.transform().SetLocalPosition({0, 1, -4});
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = 30;
    panel.cam = cam;
    // A child of the camera, not of the turntable, so it keeps its place in the view while a model
    // is being turned.
    GameObject& cavity = StageObject(camera, "CavityEffect");
    cavity.SetActive(false);
    panel.cavityEffect = cavity;

    // Two nested transforms, so the outer and the inner one can be rotated separately by the same
    // drag component. Whatever hangs under the tilt takes both rotations; a stage placed directly
    // under the rig takes neither.
    GameObject& turntable = StageObject(rig, "Turntable");
    GameObject& tilt = StageObject(turntable, "Tilt");
    turnItem.itemTransform = turntable.transform();
    turnItem.itemTransform2 = tilt.transform();

    GameObject& weapons = StageObject(tilt, "WeaponInspectParent");
    panel.weaponInspectParent = weapons;
    GameObject& hats = StageObject(tilt, "HatInspectParent");
    panel.hatInspectParent = hats;
    GameObject& hat = StageObject(hats, "HatTemplate");
    hat.AddComponent<engine::MeshFilter>();
    hat.AddComponent<engine::MeshRenderer>();
    panel.hatTemplate = hat;
    GameObject& crates = StageObject(tilt, "CaseDataInspectParent");
    panel.caseDataInpectParent = crates;
    panel.zpInspectParent = StageObject(tilt, "ZpInspectParent");
    panel.xpInspectParent = StageObject(tilt, "XpInspectParent");

    // This stage hangs on the rig beside the turntable, so turning an item leaves it alone. Its
    // own RotateCharacter turns only the character object, not the stage.
    GameObject& characterStage = StageObject(rig, "CharacterInspectParent");
    panel.characterInspectParent = characterStage;
    characterStage.AddComponent<engine::AudioSource>();
    GameObject& character = StageObject(characterStage, "CharacterPreview");
    panel.characterSkinManagerPremadePreview = CharacterSkinManager::BuildRig(character);
    character.AddComponent<engine::Animator>();
    // StageObject set the layer before the rig was built, so this second pass is needed for any
    // objects BuildRig puts under the character. Left on another layer, they would not belong to
    // the preview.
    character.SetLayerRecursively(ItemInspectPanel::PREVIEW_LAYER);
    auto& turnCharacter = characterStage.AddComponent<RotateCharacter>();
    turnCharacter.characterTransform = character.transform();

    // All six stages start hidden, so no model shows until the panel picks the stage for the
    // inspected item. A new stage has to join this list.
    for (GameObject* stage : {&weapons, &hats, &crates, &characterStage, panel.zpInspectParent.get(),
                              panel.xpInspectParent.get()})
        stage->SetActive(false);

    GameObject& closeSound = StageObject(root, "CloseSound");
    panel.playSourceOnClose = closeSound.AddComponent<engine::AudioSource>();
    root.SetActive(false);
}

} // namespace

// May be called repeatedly: a name that is already registered keeps its first builder.
void RegisterItemInspectPanelTemplate(engine::TemplateRegistry& registry) {
    if (!registry.Has(ItemInspector::kTemplateName)) registry.Register(ItemInspector::kTemplateName, Build);
}

} // namespace zarn
