#pragma once

#include "catalogue/Item.h"
#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zarn {

class CaseData;
class CharacterSkin;
class Emote;
class Hat;
class WeaponSkin;

/*
  One tile of a shop list: an item or a crate with its icon, name, rarity and a
  purchase button whose colour and text say whether the item is for sale, free
  with an ad, owned or equipped. The button hands the item and its catalogue
  index to the shop's flow for its kind.
*/
class ShopItemSlot : public engine::MonoBehaviour {
public:
    using OnItemClicked = std::function<void(std::shared_ptr<const Item> item, int index)>;
    using OnCrateClicked = std::function<void(int crateIndex)>;

    static constexpr const char* AD_TEXT = "FREE";
    static constexpr float SELECTED_COLOR = 0.15f;
    // The character skin given for following the maker's video channel.
    static constexpr const char* VIDEO_CHANNEL_SKIN = "ZarnTuber";
    static constexpr const char* DEFAULT_VIDEO_CHANNEL_URL = "https://zarn.io/channel";

    engine::Ref<engine::GameObject> glow;
    engine::Ref<engine::GameObject> adIcon;
    engine::Ref<engine::Button> purchaseButton;
    engine::Ref<engine::Image> purchaseButtonImg;
    engine::Ref<engine::Text> purchaseButtonTxt;
    engine::Ref<engine::Image> purchaseButtonFx;
    engine::Ref<engine::Image> skinImage;
    engine::Ref<engine::Image> skinBackgroundImage;
    std::vector<engine::Ref<engine::Image>> brighterImages;
    engine::Ref<engine::Text> skinNameTxt;
    engine::Ref<engine::Text> skinRarityTxt;
    // The page the video-channel skin opens; a setting of the tile.
    std::string videoChannelUrl = DEFAULT_VIDEO_CHANNEL_URL;

    std::shared_ptr<const Item> myItem;
    // Set once the shop has thrown the tile away; searches pass over it.
    bool discarded = false;

    void Init(std::shared_ptr<const CharacterSkin> skin, OnItemClicked onClicked);
    void Init(std::shared_ptr<const WeaponSkin> weaponSkin, OnItemClicked onClicked);
    void Init(std::shared_ptr<const Emote> emote, OnItemClicked onClicked);
    void Init(std::shared_ptr<const Hat> hat, OnItemClicked onClicked);
    void Init(std::shared_ptr<const CaseData> crate, int crateIndex, OnCrateClicked onClicked);
    // Any kind above, by its kind; another kind leaves the tile as it is.
    void InitGeneral(std::shared_ptr<const Item> item, OnItemClicked onClicked);

    void OnIconPressed();
    bool MatchSearch(const std::string& text) const;

    static engine::Color GetAdjustedColor(engine::Color c, float factor);
    // The rarity as players read it; "" for a value outside the enumeration.
    static std::string RarityName(ItemRarity rarity);

private:
    enum class Kind { CharacterSkin, WeaponSkin, Emote, Hat };
    // Fills an item tile; false without an item.
    bool Fill(std::shared_ptr<const Item> item, Kind kind, OnItemClicked onClicked);
    void FillLooks(const Item& item, float iconScale);
    void BecomeVideoChannelOffer(std::shared_ptr<const CharacterSkin> skin);

    bool isCrate = false;
    bool grantInFlight = false;
};

} // namespace zarn
