/*
 * Shows one catalogue item in an animated overlay panel, on a preview stage chosen by the item's
 * kind, and lets the player buy it, equip it or take an ad offer. Init fills texts, buttons and
 * stage and starts the entrance, while Update drives the entrance, the close and the camera zoom
 * on each frame. Purchase, the equip button and the ad offer all act on myItem, the item shown
 * last. Payment and grant are collected in one batch of writes for PlayerDataStore, and only a
 * reported success leads on to the notice, the wearers and the shop lists.
 */
#include "economy/ItemInspectPanel.h"

#include "catalogue/CaseData.h"
#include "catalogue/CharacterSkin.h"
#include "catalogue/Emote.h"
#include "catalogue/Hat.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponSkin.h"
#include "catalogue/XP.h"
#include "catalogue/ZP.h"
#include "combat/Grenade.h"
#include "combat/Knife.h"
#include "combat/Weapon.h"
#include "data/PlayerDataStore.h"
#include "economy/ShopPanel.h"
#include "economy/ShopItemSlot.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/PlayerPrefs.h"
#include "engine/RawImage.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "menus/UIManager.h"
#include "player/CharacterSkinManager.h"
#include "rooms/LobbyPlayer.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/AlltimeUIManager.h"
#include "engine/Debug.h"
#include "shell/SdkManager.h"
#include "shell/TextHelpers.h"
#include "shell/TextureLoader.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace zarn {

namespace {

using engine::GameObject;

// Both durations are counted down in Update with unscaled time, so a slowed or paused game does
// not stretch them.
constexpr float ENTRANCE_SECONDS = 0.35f;
constexpr float CLOSE_SECONDS = 0.3f;

void Notify(const std::string& message, bool isError) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(message, isError);
}

// Labels and widgets are optional references throughout: the small helpers here skip a null one,
// so callers set them without checking.
void SetText(engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Takes a component but switches the whole object that holds it, so hiding a button hides its
// children too.
template <class C>
void SetShown(engine::Ref<C>& c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

// Null when there is no carrier or it has no data yet, so callers must test the result before
// indexing into it.
const WeaponCarrierData* Catalogue() {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    return carrier ? carrier->data.get() : nullptr;
}

// The last catalogue entry of the skin's weapon; -1 when there is none.
int WeaponIndexOf(const WeaponSkin& skin) {
    const WeaponCarrierData* data = Catalogue();
    if (!data || !skin.forWeapon) return -1;
    // The entry itself is compared, not its name. Counting down makes the last match win: for a
    // weapon listed at 2 and at 7 the result is 7.
    for (int i = static_cast<int>(data->allWeapons.size()) - 1; i >= 0; --i)
        if (data->allWeapons[static_cast<size_t>(i)] == skin.forWeapon) return i;
    return -1;
}

// A skin without a linked weapon falls back to its own name, so the notices still have something
// to name.
std::string WeaponNameOf(const WeaponSkin& skin) { return skin.forWeapon ? skin.forWeapon->name : skin.name; }

void UpdateMenuCoins() {
    if (UIManager* menu = UIManager::TryGetInstance()) menu->UpdateCoins(-1);
}

// Used after hat and skin changes, not only class changes: the index sent is simply the current
// class, which may be the same as before.
void ReportClassChange() {
    if (NetworkManager* network = NetworkManager::instance())
        network->OnGameplayWeaponClassChanged(WeaponCarrier::currentClassIndex());
}

// The character skin a bought skin stands for: its model, or the class's own when it has none.
int SkinValueFor(const CharacterSkin& skin) {
    // A skinIndex of 12 gives 12. With skinIndex 0 and current class 3, the class's override
    // decides: an override of 9 gives 9, and NONE gives 3. A class index outside the catalogue is
    // returned as it is.
    if (skin.skinIndex > 0) return skin.skinIndex;
    const int classIndex = WeaponCarrier::currentClassIndex();
    const WeaponCarrierData* data = Catalogue();
    if (data && classIndex >= 0 && classIndex < static_cast<int>(data->classes.size()) &&
        data->classes[static_cast<size_t>(classIndex)]) {
        const int override = data->classes[static_cast<size_t>(classIndex)]->overrideCharacterSkinIndex;
        return override == WeaponClass::NONE ? classIndex : override;
    }
    return classIndex;
}

// The menu character takes the class's first weapon with its stored skin.
void ShowClassWeaponOnMenuCharacter() {
    UIManager* menu = UIManager::TryGetInstance();
    const WeaponCarrierData* data = Catalogue();
    if (!menu || !menu->lobbyPlayer || !data) return;
    LobbyPlayer* character = menu->lobbyPlayer->gameObject().GetComponent<LobbyPlayer>();
    const int classIndex = WeaponCarrier::currentClassIndex();
    if (!character || classIndex < 0 || classIndex >= static_cast<int>(data->classes.size()) ||
        !data->classes[static_cast<size_t>(classIndex)])
        return;
    const std::vector<int> loadout = data->classes[static_cast<size_t>(classIndex)]->finalWeaponIndexes();
    // The loadout may be empty or hold an index outside the catalogue. The menu character then
    // keeps the weapon it has.
    if (loadout.empty() || loadout[0] < 0 || loadout[0] >= static_cast<int>(data->allWeapons.size())) return;
    character->SetWeapon(loadout[0], LobbyPlayer::STORED_SKIN);
}

// The tab is passed as a member pointer so that each caller names just the list its change
// affects. The player's own items are reloaded in each case, as a grant or an equip can change
// them whatever the tab. Without a shop nothing happens.
void ReloadShop(void (ShopPanel::*tab)(bool)) {
    ShopPanel* shop = nullptr;
    if (!ShopPanel::TryGetInstance(shop) || !shop) return;
    (shop->*tab)(false);
    shop->LoadYourItems(false);
}

enum class GrantKind { None, Hat, Skin, Emote, WeaponSkin, Crate, Zp, Xp };

// The first matching cast wins. A new kind that derives from one of the listed types must be
// tested before its base, or it would be taken for the base. Other items give None, which can be
// neither bought nor equipped here.
GrantKind KindOf(const Item& item) {
    if (dynamic_cast<const Hat*>(&item)) return GrantKind::Hat;
    if (dynamic_cast<const CharacterSkin*>(&item)) return GrantKind::Skin;
    if (dynamic_cast<const Emote*>(&item)) return GrantKind::Emote;
    if (dynamic_cast<const WeaponSkin*>(&item)) return GrantKind::WeaponSkin;
    if (dynamic_cast<const CaseData*>(&item)) return GrantKind::Crate;
    if (dynamic_cast<const ZP*>(&item)) return GrantKind::Zp;
    if (dynamic_cast<const XP*>(&item)) return GrantKind::Xp;
    return GrantKind::None;
}

// The kinds that are held once and equipped. Crates are opened instead, and ZP and XP are amounts,
// so those must not reach AddGrant.
bool Ownable(GrantKind kind) {
    return kind == GrantKind::Hat || kind == GrantKind::Skin || kind == GrantKind::Emote ||
           kind == GrantKind::WeaponSkin;
}

// Puts one more of an ownable item, its equip key and its weapon's unlock into the batch.
void AddGrant(const Item& item, GrantKind kind, PlayerValueWrites& writes) {
    // The whole weapon skin grant is left to ShopPanel, so the lines below do not run for it. The
    // index passed is -1 when the catalogue lacks the weapon.
    if (kind == GrantKind::WeaponSkin)
        return ShopPanel::AddWeaponSkinGrant(item, WeaponIndexOf(static_cast<const WeaponSkin&>(item)), writes);
    item.HaveOneMore(writes);
    if (kind == GrantKind::Skin) {
        // The resolved value is written rather than the item's own index, because a skinIndex of 0
        // has to become the model of the current class. Nothing is stored until the caller hands
        // the batch to WriteTogether.
        writes.SetInt("skin", SkinValueFor(static_cast<const CharacterSkin&>(item)));
        return;
    }
    item.SetAsCurrent(writes);
}

// What follows a stored grant outside the panel: the notice, the wearers, the shop.
void AfterGrant(const Item& item, GrantKind kind) {
    // Call this only after the write succeeded: it announces the item and makes the wearers and
    // the shop show it. It touches no panel, so it also serves grants made while another item is
    // shown. Kinds that cannot be owned fall through to the default and do nothing.
    switch (kind) {
    case GrantKind::Hat:
        Notify("Purchased " + item.name, false);
        if (services::realtime::RealtimeClient::Current().InRoom()) ReportClassChange();
        WeaponCarrier::RefreshSkinWith(WeaponCarrier::currentSkinIndex());
        ReloadShop(&ShopPanel::LoadHats);
        break;
    case GrantKind::Skin: {
        Notify("Purchased " + item.name, false);
        const int skin = SkinValueFor(static_cast<const CharacterSkin&>(item));
        // The batch has already written the "skin" key, so only the index held by WeaponCarrier
        // has to follow. It is set before the refresh and the class report, which come after it
        // for that reason.
        WeaponCarrier::_currentSkinIndex() = skin;
        WeaponCarrier::RefreshSkinWith(skin);
        ReportClassChange();
        ReloadShop(&ShopPanel::LoadCharacters);
        break;
    }
    case GrantKind::Emote:
        Notify("Purchased " + item.name, false);
        ReloadShop(&ShopPanel::LoadEmotes);
        break;
    case GrantKind::WeaponSkin:
        Notify("Purchased " + WeaponNameOf(static_cast<const WeaponSkin&>(item)), false);
        ShowClassWeaponOnMenuCharacter();
        ReloadShop(&ShopPanel::LoadWeapons);
        break;
    default:
        break;
    }
}

} // namespace

// A rarity without a name is shown by its number: an unnamed rarity of value 7 gives "7", which
// Init turns into "7 Item".
std::string ItemInspectPanel::RarityName(ItemRarity rarity) {
    std::string name = ShopItemSlot::RarityName(rarity);
    return name.empty() ? std::to_string(static_cast<int>(rarity)) : name;
}

namespace {

void Fade(engine::Ref<engine::CanvasGroup>& group, float alpha) {
    if (group) group->alpha = alpha;
}

} // namespace

// ---- Texts ----

std::string ItemInspectPanel::SplitWeaponName(const std::string& name) {
    // Only the first blank splits, and the second part keeps it: "Falcon Deep Blue" becomes
    // "Falcon |  Deep Blue", with two blanks after the bar. A name without a blank gets a trailing
    // " | ".
    const size_t blank = name.find(' ');
    if (blank == std::string::npos) return name + " | ";
    return name.substr(0, blank) + " | " + name.substr(blank);
}

// ---- Showing ----

GameObject* ItemInspectPanel::OfferRow() const {
    // The row is found by position, three parents above the offer image, so moving the image to
    // another depth in the layout would switch a different object. With fewer than three ancestors
    // the result is null and showing the row does nothing.
    if (!openCaseImage) return nullptr;
    engine::Transform* at = &openCaseImage->transform();
    for (int i = 0; i < 3 && at; ++i) at = at->parent();
    return at ? &at->gameObject() : nullptr;
}

// The label is looked for on the image's direct parent first, then below that parent, so it can be
// replaced in the layout without a field of its own.
engine::Text* ItemInspectPanel::OfferLabel() const {
    if (!openCaseImage) return nullptr;
    engine::Transform* parent = openCaseImage->transform().parent();
    if (!parent) return nullptr;
    if (auto* label = parent->gameObject().GetComponent<engine::Text>()) return label;
    return parent->gameObject().GetComponentInChildren<engine::Text>(true);
}

void ItemInspectPanel::ShowOfferRow(bool show) { SetShown(OfferRow(), show); }

void ItemInspectPanel::Entrance() {
    // A new inspection during a close drops that close.
    closing = false;
    closeLeft = 0;
    // The dropped close never calls its finish callback, because only the end of a close in Update
    // does that.
    closeFinish = nullptr;
    // The panel starts invisible at one and a half times its size, and Update brings it to full
    // alpha and scale 1. Setting both here avoids one frame at the old values.
    Fade(canvasGroup, 0);
    transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    entranceLeft = ENTRANCE_SECONDS;
}

// Must run before a new stage is filled. It removes the models placed for the last item and undoes
// the hiding, showing and scaling that item caused.
void ItemInspectPanel::ResetStages() {
    // Only these two stages receive objects made per inspection, so only they are emptied. The
    // others keep lasting objects and are just hidden. Counting down keeps the remaining child
    // indexes valid even when a child leaves its parent at once.
    for (GameObject* stage : {weaponInspectParent.get(), caseDataInpectParent.get()}) {
        if (!stage) continue;
        for (int i = stage->transform().childCount() - 1; i >= 0; --i)
            world().Destroy(stage->transform().GetChild(i)->gameObject());
    }
    for (GameObject* stage : {hatInspectParent.get(), characterInspectParent.get(), zpInspectParent.get(),
                              xpInspectParent.get(), caseDataInpectParent.get()})
        SetShown(stage, false);
    // PlaceWeapon divides this scale by the weapon's size, so without the reset one weapon's scale
    // would carry over to the next.
    if (weaponInspectParent)
        weaponInspectParent->transform().SetLocalScale({wepParentScale, wepParentScale, wepParentScale});
}

void ItemInspectPanel::ShowStage(GameObject* stage) { SetShown(stage, true); }

void ItemInspectPanel::ShowCharacter(int skin, int hat) {
    ShowStage(characterInspectParent.get());
    if (characterSkinManagerPremadePreview) characterSkinManagerPremadePreview->SetCharacterSkin(skin, hat, false);
    // The layer is set after the skin, so parts that the skin change may have added to the
    // character get it as well.
    if (characterInspectParent) characterInspectParent->SetLayerRecursively(PREVIEW_LAYER);
}

// Builds a real weapon from the record under the weapon stage, then strips what a still preview
// does not need. Returns the copy, or null without a stage. It does not set the preview layer:
// both Init methods do that for the whole stage afterwards.
GameObject* ItemInspectPanel::PlaceWeapon(const WeaponRecord& record, const std::string& skinName, bool rawTexture,
                                          bool applySkin) {
    if (!weaponInspectParent) return nullptr;
    ShowStage(weaponInspectParent.get());
    GameObject& copy = world().CreateGameObject(record.name);
    copy.transform().SetParent(&weaponInspectParent->transform(), false);
    Weapon& weapon = Weapon::AddFromRecord(copy, record);
    weapon.isLocal = false;
    if (applySkin) weapon.SetSkin(true, rawTexture, skinName);
    // A size of zero or less counts as 1, which keeps the divisions below defined.
    const float size = record.relativeWeaponSize > 0 ? record.relativeWeaponSize : 1;
    const bool knife = record.weaponType == WeaponRecord::WeaponType::Knife;
    // The knife's model is taken out of the copy and hung on the stage itself, so its turn and
    // scale no longer depend on the copy. With no extra rotation it stands at (-130, 90, 0), and
    // at size 2 a local scale of 1 becomes 0.5. Centring comes last, when turn and scale are
    // settled.
    if (auto* asKnife = dynamic_cast<Knife*>(&weapon)) {
        if (GameObject* model = asKnife->GetFirstWeaponRendererObject()) {
            model->transform().SetParent(&weaponInspectParent->transform(), false);
            const engine::Vector3 extra = asKnife->inspectRotateExtra;
            model->transform().SetLocalEulerAngles({extra.x - 130, extra.y + 90, extra.z});
            const engine::Vector3 s = model->transform().localScale();
            model->transform().SetLocalScale({s.x / size, s.y / size, s.z / size});
            asKnife->CenterForInspect(*model);
        }
        // Knives shrink the image: size 2 gives 0.5. The branch for other weapons below enlarges
        // it instead, so the two must not both run.
        if (mainRawImage) mainRawImage->transform().SetLocalScale({1 / size, 1 / size, 1 / size});
    } else if (dynamic_cast<Grenade*>(&weapon)) {
        if (GameObject* model = weapon.GetFirstWeaponRendererObject()) {
            model->transform().SetParent(&weaponInspectParent->transform(), false);
            model->transform().SetLocalEulerAngles({0, -112.46f, -28.41f});
            Grenade::CenterForInspect(*model);
        }
    }
    // Hands, animator and audio sources came with the weapon. An animator left on the copy could
    // go on posing it, and a source could still sound.
    if (weapon.handsModel) world().Destroy(*weapon.handsModel);
    if (engine::Animator* animator = copy.GetComponent<engine::Animator>()) copy.RemoveComponent(*animator);
    for (engine::AudioSource* source : copy.GetComponentsInChildren<engine::AudioSource>(true))
        source->gameObject().RemoveComponent(*source);
    if (!knife) {
        // The size moves from the stage to the image: with wepParentScale 10 and size 2 the stage
        // gets 5 and the image 2, whose product is again 10. Grenades take this path too.
        const float scale = wepParentScale / size;
        weaponInspectParent->transform().SetLocalScale({scale, scale, scale});
        if (mainRawImage) mainRawImage->transform().SetLocalScale({size, size, size});
    }
    return &copy;
}

void ItemInspectPanel::FillStage(const Item& item, bool owned, bool equipped) {
    const GrantKind kind = KindOf(item);
    // Three outcomes: an item not owned shows both buttons, an owned one shows only the equip
    // button, and one already in use shows neither. Init may still hide the purchase button
    // afterwards, for items not for sale or unlocked by an ad.
    auto equipRules = [&] {
        SetShown(equipButton, true);
        if (!owned) SetShown(purchaseButton, true);
        if (owned && equipped) {
            SetText(equipButtonTxt, "Equipped");
            SetShown(equipButton, false);
        }
    };
    switch (kind) {
    case GrantKind::Hat: {
        const auto& hat = static_cast<const Hat&>(item);
        ShowStage(hatInspectParent.get());
        if (hatTemplate) {
            hatTemplate->transform().SetLocalPosition({0, hat.showOffset, 0});
            // The loads may end after the template is gone, so the callbacks hold a Ref and test
            // it instead of using the field of the panel.
            engine::Ref<GameObject> target = *hatTemplate;
            TextureLoader::LoadAssetBundleMesh(hat.meshPath, [target](std::shared_ptr<engine::Mesh> mesh) {
                if (!target || !mesh) return;
                if (auto* filter = target->GetComponent<engine::MeshFilter>()) filter->mesh = std::move(mesh);
            });
            TextureLoader::GetTexture2DOf(
                true, hat.texturePath,
                [target](std::shared_ptr<engine::Texture2D> texture) {
                    if (!target || !texture) return;
                    if (auto* renderer = target->GetComponent<engine::MeshRenderer>()) {
                        // The texture goes onto a copy of the material, so other renderers that
                        // share the old one keep their look.
                        auto material = renderer->material ? std::make_shared<engine::Material>(*renderer->material)
                                                           : std::make_shared<engine::Material>();
                        material->mainTexture = std::move(texture);
                        renderer->material = std::move(material);
                    }
                },
                engine::FilterMode::Point);
        }
        equipRules();
        break;
    }
    case GrantKind::Skin:
        ShowCharacter(static_cast<const CharacterSkin&>(item).skinIndex, CharacterSkinManager::HAT_OWN_HEAD);
        equipRules();
        break;
    case GrantKind::Emote: {
        const auto& emote = static_cast<const Emote&>(item);
        // An emote is previewed on the player's stored skin and hat, with skin 0 and no hat when
        // nothing is stored.
        ShowCharacter(PlayerDataStore::GetInt("skin", 0), PlayerDataStore::GetInt("hat", WeaponCarrier::NO_HAT));
        if (characterInspectParent) {
            if (auto* animator = characterInspectParent->GetComponentInChildren<engine::Animator>(true))
                animator->Play(emote.name, -1, 0);
            // Without the cancel, the timer of an emote inspected just before could cut this one
            // short. A clip of 2 seconds with 0.5 added returns to idle after 2.5 seconds.
            CancelInvoke("PlayIdle");
            Invoke("PlayIdle", emote.animationClip.length + emote.animationTimeAdd, [this] { PlayIdle(); });
            if (auto* source = characterInspectParent->GetComponent<engine::AudioSource>()) {
                source->volume = emote.audioVolume;
                source->clip = emote.clip;
                source->pitch = emote.audioPitch;
                source->Play();
            }
        }
        equipRules();
        break;
    }
    case GrantKind::Zp:
        ShowStage(zpInspectParent.get());
        item.SetImageToMySprite(openCaseImage.get());
        // One draw per inspection of this item: showing it again while open keeps the offer (or its payment).
        if (zpOfferFor != &item) {
            zpOfferFor = &item;
            // The draw stays until another item is inspected or a close has finished. A paid offer
            // is set to -1 while zpOfferFor stays, so showing the same item again does not draw a
            // new one.
            giveZpOnWatchAd = world().random().Range(ZP_OFFER_MIN, ZP_OFFER_MAX_EXCLUSIVE);
        }
        // An amount of zero or less means there is no offer: the label is emptied and the row
        // hidden.
        if (engine::Text* label = OfferLabel())
            label->text = giveZpOnWatchAd > 0 ? engine::Format("Get {0} More ZP", {giveZpOnWatchAd}) : "";
        ShowOfferRow(giveZpOnWatchAd > 0);
        break;
    case GrantKind::Xp:
        ShowStage(xpInspectParent.get());
        break;
    case GrantKind::Crate: {
        const auto& crate = static_cast<const CaseData&>(item);
        ShowStage(caseDataInpectParent.get());
        auto& templates = engine::TemplateRegistry::Current();
        // A crate whose template is not registered leaves the stage empty, but its texts and
        // purchase button still work.
        if (caseDataInpectParent && !crate.prefabName.empty() && templates.Has(crate.prefabName)) {
            if (GameObject* model = templates.Instantiate(crate.prefabName, &caseDataInpectParent->transform())) {
                model->SetLayerRecursively(PREVIEW_LAYER);
                engine::Ref<GameObject> target = *model;
                TextureLoader::GetTexture2DOf(true, crate.caseTexturePath, [target](std::shared_ptr<engine::Texture2D> t) {
                    if (!target || !t) return;
                    for (auto* renderer : target->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                        auto material = renderer->material ? std::make_shared<engine::Material>(*renderer->material)
                                                           : std::make_shared<engine::Material>();
                        // The texture is copied, not moved, because each renderer in the loop
                        // needs it. Each still gets a material of its own.
                        material->mainTexture = t;
                        renderer->material = std::move(material);
                    }
                });
            }
        }
        // Shown whether or not the player has one, since a crate is opened rather than kept. It
        // has no equip button.
        SetShown(purchaseButton, true);
        break;
    }
    case GrantKind::WeaponSkin: {
        const auto& skin = static_cast<const WeaponSkin&>(item);
        if (skin.forWeapon) PlaceWeapon(*skin.forWeapon, skin.skinName, skin.isTextureRaw, true);
        // Replaces the name or custom title that Init has already set.
        SetText(nameTxt, SplitWeaponName(item.name));
        equipRules();
        break;
    }
    case GrantKind::None:
        break;
    }
}

void ItemInspectPanel::Init(const Item& item, const std::string& customTitle, std::function<void()> _onPurchased,
                            std::function<void()> _onClose, const CaseData* _suggestToOpenCase) {
    transform().SetAsLastSibling();
    if (itemIconImg) itemIconImg->color = engine::Color::white();

    bool spinAgain = false;
    // The random draw is made only when a crate was suggested. The picture and label of the offer
    // row are shared by the spin, the ZP offer and the ad unlock, so whichever is filled in last
    // is the one seen.
    if (_suggestToOpenCase) spinAgain = SpinAgainOffered(world().random().value(), _suggestToOpenCase->openAgainChance);
    suggestToOpenCase = _suggestToOpenCase;
    if (spinAgain) {
        _suggestToOpenCase->SetImageToMySprite(openCaseImage.get());
        if (engine::Text* label = OfferLabel()) label->text = "SPIN AGAIN";
    }
    ShowOfferRow(spinAgain);

    gameObject().SetActive(true);
    SetShown(cavityEffect.get(), engine::PlayerPrefs::Current().GetInt("sscc", 0) > 0);

    // Only -1 means not for sale; another negative price is a broken asset, never a payment.
    const bool badPrice = item.price < 0 && item.price != Item::NOT_FOR_SALE;
    if (badPrice) engine::Debug::LogError("ItemInspectPanel: refusing the price " + std::to_string(item.price) + " of " + item.name);
    // A price of 0 is for sale and shows "0" on the button, while the worth text needs a price of
    // at least 1.
    const bool forSale = item.price >= 0;
    onPurchased = std::move(_onPurchased);
    SetShown(purchaseButton, false);
    SetText(purchaseTxt, forSale ? engine::Format("{0:n0}", {item.price}) : "");
    if (equipButton) equipButton->interactable = true;
    SetShown(equipButton, false);
    onClose = std::move(_onClose);
    // Compared before myItem changes: the same item shown again keeps its ZP offer, another one
    // drops it.
    if (myItem != &item) zpOfferFor = nullptr;
    // Only the address is kept, and pending writes and ads keep it too, so the item must outlive
    // the panel's use of it.
    myItem = &item;
    SetText(equipButtonTxt, "Equip");
    SetText(worthTxt, item.price >= 1 ? engine::Format("{0} ZP", {item.price}) : "");

    Entrance();

    item.SetImageToMySprite(itemIconImg.get());
    SetText(rarityTxt, RarityName(item.rarity) + " Item");
    SetText(nameTxt, TextHelpers::IsBlank(customTitle) ? item.name : customTitle);
    SetText(descriptionTxt, item.description);
    // PlaceWeapon scales this image by weapon size, so it goes back to 1 before the stage is
    // filled.
    if (mainRawImage) mainRawImage->transform().SetLocalScale({1, 1, 1});
    if (rarityImg) rarityImg->color = RarityColor(item.rarity);

    ResetStages();

    const int have = item.AmountHave();
    const bool owned = have >= 1;
    SetText(ownedTxt, owned ? engine::Format("Owned: {0}", {have}) : "");

    FillStage(item, owned, item.IsCurrent());

    // Done after FillStage so that the weapon just placed is included. The character and crate
    // stages set the layer themselves.
    for (GameObject* stage : {hatInspectParent.get(), weaponInspectParent.get()})
        if (stage) stage->SetLayerRecursively(PREVIEW_LAYER);

    // The button already carries the price, so the worth text would repeat it. This runs before
    // the next test, so the worth text stays empty even when that test hides the button again.
    if (purchaseButton && purchaseButton->gameObject().activeSelf()) SetText(worthTxt, "");
    if (!forSale || item.watchAdToUnlock) SetShown(purchaseButton, false);

    // FillStage has already decided the offer row for ZP, and going on would hide it again.
    if (KindOf(item) == GrantKind::Zp) return;
    const bool adUnlock = !owned && item.watchAdToUnlock;
    if (adUnlock) {
        item.SetImageToMySprite(openCaseImage.get());
        if (engine::Text* label = OfferLabel()) label->text = "WATCH AN AD";
    }
    ShowOfferRow(spinAgain || adUnlock);
}

// Shows a plain weapon with nothing to buy. Clearing myItem and suggestToOpenCase turns the
// purchase, equip and offer handlers into no-ops, and clearing the callbacks keeps those of an
// earlier item from running when this view closes.
void ItemInspectPanel::Init(const Weapon& weapon) {
    SetText(ownedTxt, "");
    transform().SetAsLastSibling();
    suggestToOpenCase = nullptr;
    gameObject().SetActive(true);
    SetShown(cavityEffect.get(), engine::PlayerPrefs::Current().GetInt("sscc", 0) > 0);
    onPurchased = nullptr;
    onClose = nullptr;
    SetShown(purchaseButton, false);
    SetShown(equipButton, false);
    if (equipButton) equipButton->interactable = false;
    SetText(equipButtonTxt, "");
    myItem = nullptr;
    zpOfferFor = nullptr;
    SetText(worthTxt, "");
    Entrance();
    if (itemIconImg) {
        itemIconImg->preserveAspect = true;
        const_cast<Weapon&>(weapon).SetImageWithMyRealisticIcon(*itemIconImg, {-1, -1}, true);
    }
    SetText(rarityTxt, "Zarn Weapon");
    SetText(nameTxt, weapon.gameObject().name());
    SetText(descriptionTxt, "");
    if (mainRawImage) mainRawImage->transform().SetLocalScale({1, 1, 1});
    if (rarityImg) rarityImg->color = RarityColor(ItemRarity::Immortal);
    ResetStages();
    const WeaponCarrierData* data = Catalogue();
    WeaponCarrier* carrier = WeaponCarrier::instance();
    // The catalogue record is found by the name of the weapon's object. An unknown name gives an
    // empty stage and an error in the log, while the rest of the panel still shows.
    const int index = carrier ? carrier->InstanceRealIndexOfWeaponByName(weapon.gameObject().name()) : -1;
    if (data && index >= 0 && index < static_cast<int>(data->allWeapons.size()) && data->allWeapons[static_cast<size_t>(index)]) {
        const WeaponRecord& record = *data->allWeapons[static_cast<size_t>(index)];
        SetText(nameTxt, record.name);
        PlaceWeapon(record, "", false, false);
    } else {
        engine::Debug::LogError("ItemInspectPanel: no catalogue weapon named " + weapon.gameObject().name());
    }
    if (weaponInspectParent) weaponInspectParent->SetLayerRecursively(PREVIEW_LAYER);
    ShowOfferRow(false);
}

// ---- Buying and granting ----

void ItemInspectPanel::Purchase() {
    // The flag blocks a second purchase while a grant's write is pending. It is tested again when
    // the dialog is confirmed, because a grant may have started in between.
    if (!myItem || purchaseUnderWay) return;
    const Item& item = *myItem;
    const GrantKind kind = KindOf(item);
    if (kind == GrantKind::Zp || kind == GrantKind::Xp) {
        engine::Debug::LogError("can't purchase XP/ZP!!!");
        return;
    }
    if (Ownable(kind) && item.HasIt()) return;
    if (!ShopPanel::BalanceToCharge(item, "ItemInspectPanel")) return;
    AlltimeUIManager* overlay = AlltimeUIManager::instance();
    if (!overlay) return;
    engine::Ref<ItemInspectPanel> self(this);
    const Item* bought = &item;
    overlay->Dialog("Purchase " + item.name, "Are you sure you want to purchase this item?", [self, bought] {
        // The dialog can outlast the panel or the item on show. Comparing the address makes sure
        // that confirming never buys an item other than the one named in the dialog.
        if (!self || self->myItem != bought || self->purchaseUnderWay) return;
        // The balance may have changed while the dialog was open.
        const std::optional<int> now = ShopPanel::CoinsCovering(bought->price);
        if (!now) return;
        if (Ownable(KindOf(*bought)) && bought->HasIt()) return;
        PlayerValueWrites writes;
        // With 500 coins and a price of 120 the batch holds 380. The grant is added to the same
        // batch, so payment and item go out in one write.
        writes.SetInt("coins", *now - bought->price);
        self->PaidGrant(std::move(writes));
    });
}

// The same path with an empty batch: the item is granted and nothing is charged.
void ItemInspectPanel::MeGiveItem() { PaidGrant({}); }

void ItemInspectPanel::PaidGrant(PlayerValueWrites writes) {
    if (!myItem) return;
    const Item& item = *myItem;
    const GrantKind kind = KindOf(item);
    const bool owned = item.HasIt();
    engine::Ref<ItemInspectPanel> self(this);
    const Item* granted = &item;
    // The batch with the payment goes to the shop along with the crate, so this method writes
    // nothing itself. The panel closes whether or not a shop was there to open it.
    if (kind == GrantKind::Crate) {
        ShopPanel* shop = nullptr;
        if (ShopPanel::TryGetInstance(shop) && shop) {
            shop->OpenCase(static_cast<const CaseData&>(item), std::move(writes), [](bool) { UpdateMenuCoins(); });
        } else {
            // Without a shop to open it, nothing is taken.
            engine::Debug::LogError("ItemInspectPanel: no open shop to open " + item.name);
        }
        Close();
        UpdateMenuCoins();
        return;
    }
    // Returning here drops the batch, payment included, so an item already owned is not charged a
    // second time.
    if (!Ownable(kind) || owned) {
        UpdateMenuCoins();
        return;
    }
    AddGrant(item, kind, writes);
    // Set before the write is started: if the callback ran at once, setting the flag afterwards
    // would leave it on and block later purchases.
    purchaseUnderWay = true;
    PlayerDataStore::WriteTogether(writes, [self, granted, kind](const std::string& result) {
        // Cleared before the result is looked at, so a failed write leaves the player free to try
        // again.
        if (self) self->purchaseUnderWay = false;
        if (result != PlayerDataStore::SUCCESS) {
            UpdateMenuCoins();
            return;
        }
        // When the panel has moved on or is gone, the grant still gets its notice and refresh, but
        // the texts now on show and the onPurchased callback are left alone.
        if (self && self->myItem == granted) {
            self->ShowGranted(*granted);
            if (self->onPurchased) self->onPurchased();
        } else {
            AfterGrant(*granted, kind);
        }
        UpdateMenuCoins();
    });
}

// Brings the open panel in line with a stored grant. The owned count is read again here, so it
// includes the new item. AfterGrant is called from inside, so callers must not call it as well.
void ItemInspectPanel::ShowGranted(const Item& item) {
    const GrantKind kind = KindOf(item);
    SetText(equipButtonTxt, "Equipped!");
    if (equipButton) equipButton->interactable = false;
    SetShown(purchaseButton, false);
    SetText(worthTxt, kind == GrantKind::Hat ? engine::Format("{0:n0} ZP", {item.price})
                                             : engine::Format("{0} ZP", {item.price}));
    const int have = item.AmountHave();
    SetText(ownedTxt, have >= 1 ? engine::Format("Owned: {0}", {have}) : "");
    AfterGrant(item, kind);
}

// Gives an item without using the panel's own state, so it does not matter what is on show. The
// amount counts only for ZP; for other kinds it is ignored. The result reaches the caller through
// done, which may be empty.
void ItemInspectPanel::GiveItem(const Item& whatItem, int amount, std::function<void(bool granted)> done) {
    const GrantKind kind = KindOf(whatItem);
    auto finish = [done](bool granted) {
        UpdateMenuCoins();
        if (done) done(granted);
    };
    switch (kind) {
    case GrantKind::Zp: {
        // A negative amount would lower the balance, so it is refused. Zero passes and leaves the
        // coins as they are.
        if (amount < 0) {
            engine::Debug::LogError("ItemInspectPanel.GiveItem: refusing " + std::to_string(amount) + " ZP");
            finish(false);
            return;
        }
        PlayerValueWrites writes;
        // The batch holds the new total, not the difference: 250 coins and a gift of 40 are
        // written as 290.
        writes.SetInt("coins", PlayerDataStore::GetInt("coins", 0) + amount);
        PlayerDataStore::WriteTogether(writes, [finish](const std::string& result) { finish(result == PlayerDataStore::SUCCESS); });
        return;
    }
    case GrantKind::Crate: {
        ShopPanel* shop = nullptr;
        if (ShopPanel::TryGetInstance(shop) && shop) {
            // The empty batch means the crate is opened without a payment.
            shop->OpenCase(static_cast<const CaseData&>(whatItem), {}, [finish](bool written) { finish(written); });
            return;
        }
        engine::Debug::LogError("ItemInspectPanel.GiveItem: no open shop to open " + whatItem.name);
        finish(false);
        return;
    }
    default:
        break;
    }
    // Duplicates are refused rather than stacked, and XP also ends here because it is not an
    // ownable kind. The caller is told false and nothing is written.
    if (!Ownable(kind) || whatItem.HasIt()) {
        finish(false);
        return;
    }
    PlayerValueWrites writes;
    AddGrant(whatItem, kind, writes);
    const Item* granted = &whatItem;
    PlayerDataStore::WriteTogether(writes, [granted, kind, done](const std::string& result) {
        const bool ok = result == PlayerDataStore::SUCCESS;
        if (ok) AfterGrant(*granted, kind);
        if (done) done(ok);
    });
}

// ---- Offer, equip, close ----

void ItemInspectPanel::OpenCaseAgainPressed() {
    SdkManager* sdk = SdkManager::Instance();
    // One ad at a time: the flag is shared by both offers below and is cleared as soon as the ad
    // reports back, watched or not.
    if (!sdk || adUnderWay) return;
    engine::Ref<ItemInspectPanel> self(this);
    if (suggestToOpenCase) {
        const CaseData* crate = suggestToOpenCase;
        adUnderWay = true;
        sdk->ShowAd("CaseSpinAgain_" + crate->name, AdType::Rewarded, [self, crate](bool watched) {
            if (!self) return;
            self->adUnderWay = false;
            if (!watched) {
                Notify("Disable Your AdBlocker!", true);
                return;
            }
            // Takes the place of the onClose given to Init, which is then not called. Update runs
            // it at the end of the close animation, so the crate opens after this panel has faded
            // out.
            self->onClose = [crate] {
                if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->OpenCase(*crate);
            };
            self->Close();
        });
        return;
    }
    if (!myItem || !myItem->watchAdToUnlock) return;
    const Item* item = myItem;
    const bool zp = KindOf(*item) == GrantKind::Zp;
    if (zp && (giveZpOnWatchAd <= 0 || zpOfferPaying)) return;
    adUnderWay = true;
    sdk->ShowAd("UnlockItem_" + item->name, AdType::Rewarded, [self, item, zp](bool watched) {
        if (!self) return;
        self->adUnderWay = false;
        if (!watched) {
            Notify("Disable Your AdBlocker!", true);
            return;
        }
        // The reward belongs to the item the ad was started for, so nothing is granted when the
        // panel shows another one by now.
        if (self->myItem != item) return;
        auto granted = [self] {
            Notify("Item granted!", false);
            if (self) self->ShowOfferRow(false);
        };
        if (zp) {
            // Read again after the ad instead of being captured before it, so an offer that was
            // paid or withdrawn in the meantime is not paid out.
            const int amount = self->giveZpOnWatchAd;
            if (amount <= 0 || self->zpOfferPaying) return;
            self->zpOfferPaying = true;
            PlayerValueWrites writes;
            writes.SetInt("coins", PlayerDataStore::GetInt("coins", 0) + amount);
            PlayerDataStore::WriteTogether(writes, [self, granted](const std::string& result) {
                if (!self) return;
                self->zpOfferPaying = false;
                // A lost write leaves the offer as it was, to be taken again.
                if (result != PlayerDataStore::SUCCESS) return;
                // Marks the offer as paid only after the write succeeded. From then on the button
                // refuses it, since the amount is no longer above zero.
                self->giveZpOnWatchAd = -1;
                self->SetCoinText();
                UpdateMenuCoins();
                granted();
            });
            return;
        }
        const GrantKind kind = KindOf(*item);
        // Ownership is tested again because the item may have been obtained while the ad ran.
        if (!Ownable(kind) || item->HasIt()) return;
        PlayerValueWrites writes;
        AddGrant(*item, kind, writes);
        PlayerDataStore::WriteTogether(writes, [self, item, granted](const std::string& result) {
            if (result != PlayerDataStore::SUCCESS || !self) return;
            if (self->myItem == item) {
                self->ShowGranted(*item);
                if (self->onPurchased) self->onPurchased();
            }
            UpdateMenuCoins();
            granted();
        });
    });
}

void ItemInspectPanel::EquipButtonPressed() {
    // Each press restarts the countdown, so the label returns to "Equip" a full
    // RESET_EQUIP_SECONDS after the last one.
    CancelInvoke("ResetEq");
    Invoke("ResetEq", RESET_EQUIP_SECONDS, [this] { ResetEq(); });
    if (!myItem) return;
    const Item& item = *myItem;
    const GrantKind kind = KindOf(item);
    if (kind == GrantKind::Zp) {
        engine::Debug::LogError("can't equip ZP!!!");
        return;
    }
    if (kind == GrantKind::Xp) {
        engine::Debug::LogError("can't equip XP!!!");
        return;
    }
    if (!Ownable(kind)) return;
    // This can be reached from the screen, because FillStage shows the equip button for items the
    // player does not own as well.
    if (!item.HasIt()) {
        Notify("You don't have this item!", true);
        return;
    }
    SetText(equipButtonTxt, "Equipped!");
    // The timer started above restores only the label. The button stays disabled until an item is
    // shown through Init again.
    if (equipButton) equipButton->interactable = false;
    switch (kind) {
    case GrantKind::Hat: {
        Notify("Equipped " + item.name, false);
        item.SetAsCurrent();
        if (services::realtime::RealtimeClient::Current().InRoom()) ReportClassChange();
        WeaponCarrier::SetCurrentSkinIndex(WeaponCarrier::currentSkinIndex());
        ReloadShop(&ShopPanel::LoadHats);
        if (UIManager* menu = UIManager::TryGetInstance())
            if (menu->lobbyPlayer)
                if (auto* character = menu->lobbyPlayer->gameObject().GetComponent<LobbyPlayer>()) character->RefreshSkinAuto();
        break;
    }
    case GrantKind::Skin:
        Notify("Equipped " + item.name, false);
        // Goes through the same mapping as a purchase, so equipping and buying the same skin lead
        // to the same model.
        WeaponCarrier::SetCurrentSkinIndex(SkinValueFor(static_cast<const CharacterSkin&>(item)));
        ReportClassChange();
        ReloadShop(&ShopPanel::LoadCharacters);
        break;
    case GrantKind::Emote:
        Notify("Equipped " + item.name, false);
        item.SetAsCurrent();
        ReloadShop(&ShopPanel::LoadEmotes);
        break;
    case GrantKind::WeaponSkin:
        // Has to come before the menu character is updated below, as that character takes the skin
        // stored for the weapon.
        item.SetAsCurrent();
        Notify("Equipped for " + WeaponNameOf(static_cast<const WeaponSkin&>(item)), false);
        ShowClassWeaponOnMenuCharacter();
        ReloadShop(&ShopPanel::LoadWeapons);
        break;
    default:
        break;
    }
}

// Starts the idle pose from its beginning once an emote's time is up. The stage may be gone by
// then, hence the test.
void ItemInspectPanel::PlayIdle() {
    if (!characterInspectParent) return;
    if (auto* animator = characterInspectParent->GetComponentInChildren<engine::Animator>(true))
        animator->Play("DefaultRifle", -1, 0);
}

void ItemInspectPanel::ResetEq() { SetText(equipButtonTxt, "Equip"); }

// Starts the close animation; the panel stays active until Update has finished it. A call while
// the panel is closing or inactive is ignored, and its onfinish is not kept.
void ItemInspectPanel::Close(std::function<void()> onfinish) {
    if (closing || !gameObject().activeSelf()) return;
    closing = true;
    // Stops an entrance still running, since both animations set scale and alpha and would
    // otherwise work against each other.
    entranceLeft = 0;
    closeLeft = CLOSE_SECONDS;
    closeFinish = std::move(onfinish);
    if (playSourceOnClose) {
        playSourceOnClose->volume = 0.12f;
        playSourceOnClose->Play();
    }
}

void ItemInspectPanel::SetCoinText() {
    SetText(coinTxt, engine::Format("{0:n0}", {PlayerDataStore::GetInt("coins", 0)}));
}

void ItemInspectPanel::OnEnable() {
    Invoke("HideBanners", 0.1f, [] {
        SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
    });
    SetCoinText();
}

void ItemInspectPanel::Update() {
    const float dt = world().time().deltaTime;
    // The animations use the unscaled step and only the camera easing below uses the scaled one,
    // so the panel can still open and close while game time stands still.
    const float realDt = world().time().unscaledDeltaTime;
    if (entranceLeft > 0) {
        entranceLeft = std::max(0.0f, entranceLeft - realDt);
        // Halfway, with 0.175 of 0.35 seconds left, t is 0.5, which gives a scale of 1.25 and an
        // alpha of 0.5. The countdown stops at 0, so the last step lands exactly on scale 1.
        const float t = 1 - entranceLeft / ENTRANCE_SECONDS;
        const float s = 1.5f + (1 - 1.5f) * t;
        transform().SetLocalScale({s, s, s});
        Fade(canvasGroup, t);
        if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowCanvas();
    }
    if (closeLeft > 0) {
        closeLeft = std::max(0.0f, closeLeft - realDt);
        // Halfway, with 0.15 of 0.3 seconds left, the panel is at scale 1.5 and alpha 0.5, and the
        // sound is down from 0.12 to 0.06.
        const float t = 1 - closeLeft / CLOSE_SECONDS;
        const float s = 1 + t;
        transform().SetLocalScale({s, s, s});
        Fade(canvasGroup, 1 - t);
        if (playSourceOnClose) playSourceOnClose->volume = 0.12f * (1 - t);
        if (closeLeft <= 0) {
            // State is reset and both callbacks are moved out before either one runs, since a
            // callback may show a new item or start another close and must not have its settings
            // wiped. onClose runs first, then the finish callback given to Close.
            closing = false;
            zpOfferFor = nullptr;
            std::function<void()> finished = std::move(onClose);
            onClose = nullptr;
            std::function<void()> then = std::move(closeFinish);
            closeFinish = nullptr;
            engine::Ref<ItemInspectPanel> self(this);
            if (finished) finished();
            if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowCanvas();
            // A callback may have destroyed the panel or opened it anew. It is switched off only
            // if it still exists and no new entrance or close has begun.
            if (self && !self->closing && self->closeLeft <= 0 && self->entranceLeft <= 0) self->gameObject().SetActive(false);
            if (then) then();
            // Leaving here keeps the camera code from touching members after callbacks that may
            // have removed the panel.
            return;
        }
    }
    if (cam) {
        // A negative target means none has been set yet, so zooming starts from the camera's own
        // field of view.
        if (targetCamSize < 0) targetCamSize = cam->fieldOfView;
        // A scroll of +1 at a target of 40 gives 38.8, which zooms in. The clamp keeps the target
        // between 4 and 50.
        targetCamSize = std::clamp(targetCamSize + world().input().mouseScrollDelta.y * -1.2f, 4.0f, 50.0f);
        // Moves a share of the remaining way: a step of 0.02 seconds gives 0.3, so a gap of 10
        // shrinks by 3. Capping the share at 1 keeps a long frame from overshooting the target.
        cam->fieldOfView += (targetCamSize - cam->fieldOfView) * std::min(1.0f, std::max(0.0f, dt * 15));
    }
}

} // namespace zarn
