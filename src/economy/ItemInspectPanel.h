#pragma once

#include "catalogue/Item.h"
#include "data/PlayerValueWrites.h"
#include "engine/Object.h"
#include "shell/ItemInspector.h"

#include <functional>
#include <string>

namespace engine {
class Animator;
class AudioSource;
class Button;
class Camera;
class GameObject;
class Image;
class RawImage;
class Text;
class Transform;
} // namespace engine

namespace zarn {

class CharacterSkinManager;
class Weapon;
class WeaponRecord;

/*
  The full-screen view of one item or catalogue weapon, with its preview stage
  drawn on render layer 14 by its own camera. It buys with ZP, equips, unlocks
  by a rewarded ad and offers to spin the crate that produced the item again.
  A grant is stored as one batch of player values: the price taken, the count,
  the equip key and the weapon's unlock go together or not at all, and nothing
  on screen shows a grant before the write succeeded.
*/
class ItemInspectPanel : public ItemInspector {
public:
    using Popup::Close;
    using Popup::Show;

    static constexpr float wepParentScale = 0.28f;
    static constexpr int PREVIEW_LAYER = 14;
    static constexpr float RESET_EQUIP_SECONDS = 4;
    static constexpr int ZP_OFFER_MIN = 20;
    static constexpr int ZP_OFFER_MAX_EXCLUSIVE = 40;

    engine::Ref<engine::Text> coinTxt;
    engine::Ref<engine::Text> ownedTxt;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::GameObject> hatTemplate;
    engine::Ref<engine::Image> openCaseImage;
    engine::Ref<engine::GameObject> cavityEffect;
    engine::Ref<engine::Button> purchaseButton;
    engine::Ref<engine::Text> worthTxt;
    engine::Ref<engine::Text> purchaseTxt;
    engine::Ref<engine::AudioSource> playSourceOnClose;
    engine::Ref<engine::Button> equipButton;
    engine::Ref<engine::Text> equipButtonTxt;
    engine::Ref<engine::Text> descriptionTxt;
    engine::Ref<engine::RawImage> mainRawImage;
    engine::Ref<engine::Image> itemIconImg;
    engine::Ref<engine::Text> rarityTxt;
    engine::Ref<engine::Text> nameTxt;
    engine::Ref<engine::Image> rarityImg;
    engine::Ref<engine::GameObject> characterInspectParent;
    engine::Ref<CharacterSkinManager> characterSkinManagerPremadePreview;
    engine::Ref<engine::GameObject> zpInspectParent;
    engine::Ref<engine::GameObject> xpInspectParent;
    engine::Ref<engine::GameObject> caseDataInpectParent;
    engine::Ref<engine::GameObject> weaponInspectParent;
    engine::Ref<engine::GameObject> hatInspectParent;

    float targetCamSize = -1;
    const Item* myItem = nullptr;
    std::function<void()> onClose;
    std::function<void()> onPurchased;
    const CaseData* suggestToOpenCase = nullptr;
    int giveZpOnWatchAd = -1;

    void Init(const Item& item, const std::string& customTitle, std::function<void()> _onPurchased,
              std::function<void()> _onClose, const CaseData* _suggestToOpenCase) override;
    void Init(const Weapon& weapon) override;

    void Purchase();
    void MeGiveItem();
    void OpenCaseAgainPressed();
    void EquipButtonPressed();
    void Close(std::function<void()> onfinish) override;
    void PlayIdle();
    void ResetEq();

    // Grants an item without payment; only the points currency uses `amount`.
    // `done(granted)` tells whether the grant was stored.
    static void GiveItem(const Item& whatItem, int amount, std::function<void(bool granted)> done = {});

    // "Word | rest": the first word, the bar, then the rest of the name from its blank.
    static std::string SplitWeaponName(const std::string& name);
    // The spin-again rule: a draw in [0, 1] at most the crate's chance.
    static bool SpinAgainOffered(float draw, float openAgainChance) { return draw <= openAgainChance; }
    // The rarity's name as players read it.
    static std::string RarityName(ItemRarity rarity);

    void OnEnable() override;
    void Update() override;

private:
    engine::GameObject* OfferRow() const;
    engine::Text* OfferLabel() const;
    void ShowOfferRow(bool show);
    void ResetStages();
    void ShowStage(engine::GameObject* stage);
    void FillStage(const Item& item, bool owned, bool equipped);
    engine::GameObject* PlaceWeapon(const WeaponRecord& record, const std::string& skinName, bool rawTexture,
                                    bool applySkin);
    void ShowCharacter(int skin, int hat);
    void Entrance();
    void SetCoinText();
    void PaidGrant(PlayerValueWrites writes);
    void ShowGranted(const Item& item);

    const Item* zpOfferFor = nullptr; // the ZP item whose offer was drawn this inspection
    bool zpOfferPaying = false;
    bool adUnderWay = false;
    bool purchaseUnderWay = false;
    bool closing = false;
    float entranceLeft = 0;
    float closeLeft = 0;
    std::function<void()> closeFinish;
};

} // namespace zarn
