/*
 * Turns a catalogue entry into a shop tile and binds its purchase button to the flow the caller
 * supplies. The item overloads share Fill, which reads ownership, equipped state and price once
 * and derives colours, caption and ad marks from them, while crates have their own Init because
 * they are never shown as owned. Both paths end up in FillLooks for the icon, name and rarity. The
 * entry kept in myItem later serves the icon press and the search, and isCrate records which path
 * filled the tile.
 */
#include "economy/ShopItemSlot.h"

#include "catalogue/CaseData.h"
#include "catalogue/CharacterSkin.h"
#include "catalogue/Emote.h"
#include "catalogue/Hat.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponSkin.h"
#include "data/PlayerDataStore.h"
#include "data/PlayerValueWrites.h"
#include "economy/ShopPanel.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "shell/AlltimeUIManager.h"

#include <algorithm>
#include <cctype>

namespace zarn {

namespace {

// Lowers the case and drops spaces, slashes and exclamation marks, so "Red / Fox!" and "redfox"
// compare equal. The unsigned char loop variable keeps tolower within its valid range for bytes
// above 127.
std::string Normalised(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == ' ' || c == '/' || c == '!') continue;
        out.push_back(static_cast<char>(std::tolower(c)));
    }
    return out;
}

engine::Color Grey(float v) { return {v, v, v, 1}; }

void SetColor(const engine::Ref<engine::Image>& image, engine::Color c) {
    if (image) image->color = c;
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

engine::Color ShopItemSlot::GetAdjustedColor(engine::Color c, float factor) {
    return {c.r + (1 - c.r) * factor, c.g + (1 - c.g) * factor, c.b + (1 - c.b) * factor, c.a};
}

std::string ShopItemSlot::RarityName(ItemRarity rarity) {
    switch (rarity) {
    case ItemRarity::Uncommon: return "Uncommon";
    case ItemRarity::Rare: return "Rare";
    case ItemRarity::Epic: return "Epic";
    case ItemRarity::Legendary: return "Legendary";
    case ItemRarity::Immortal: return "Immortal";
    }
    return "";
}

void ShopItemSlot::Init(std::shared_ptr<const CharacterSkin> skin, OnItemClicked onClicked) {
    if (!Fill(skin, Kind::CharacterSkin, std::move(onClicked))) return;
    // The offer comes after Fill because it replaces the colours, caption and click handler that
    // Fill has just set.
    if (skin->name == VIDEO_CHANNEL_SKIN && !skin->HasIt()) BecomeVideoChannelOffer(skin);
}

void ShopItemSlot::Init(std::shared_ptr<const WeaponSkin> weaponSkin, OnItemClicked onClicked) {
    Fill(weaponSkin, Kind::WeaponSkin, std::move(onClicked));
}

void ShopItemSlot::Init(std::shared_ptr<const Emote> emote, OnItemClicked onClicked) {
    Fill(emote, Kind::Emote, std::move(onClicked));
}

void ShopItemSlot::Init(std::shared_ptr<const Hat> hat, OnItemClicked onClicked) { Fill(hat, Kind::Hat, std::move(onClicked)); }

void ShopItemSlot::InitGeneral(std::shared_ptr<const Item> item, OnItemClicked onClicked) {
    if (!item) return;
    gameObject().SetActive(true);
    // Each Init called here sets the tile active again or hides it, according to its item.
    if (auto skin = std::dynamic_pointer_cast<const CharacterSkin>(item)) Init(skin, std::move(onClicked));
    else if (auto weaponSkin = std::dynamic_pointer_cast<const WeaponSkin>(item)) Init(weaponSkin, std::move(onClicked));
    else if (auto emote = std::dynamic_pointer_cast<const Emote>(item)) Init(emote, std::move(onClicked));
    else if (auto hat = std::dynamic_pointer_cast<const Hat>(item)) Init(hat, std::move(onClicked));
}

bool ShopItemSlot::Fill(std::shared_ptr<const Item> item, Kind kind, OnItemClicked onClicked) {
    // The item is stored even when null, so a tile emptied this way no longer matches a search or
    // answers an icon press.
    myItem = item;
    isCrate = false;
    gameObject().SetActive(item != nullptr);
    if (!item) return false;

    const int index = WeaponCarrier::RealIndexOfItem(item.get());
    const int count = item->AmountHave();
    const bool owned = count > 0;
    const bool equipped = item->IsCurrent();

    if (purchaseButton) {
        // Tiles can be filled more than once; without the clear, a press would also run the
        // handler of the earlier item.
        purchaseButton->onClick.Clear();
        purchaseButton->onClick.Add([item, index, onClicked] {
            if (onClicked) onClicked(item, index);
        });
        purchaseButton->gameObject().SetActive(false);
    }

    // A tile not owned takes its rarity colour, an owned one mid grey, and an equipped one the
    // darker SELECTED_COLOR.
    const engine::Color buttonColor = !owned ? RarityColor(item->rarity) : equipped ? Grey(SELECTED_COLOR) : Grey(0.5f);
    SetColor(purchaseButtonImg, buttonColor);
    SetColor(purchaseButtonFx, GetAdjustedColor(buttonColor, equipped ? 0.04f : 0.2f));

    std::string caption;
    if (owned && equipped) {
        caption = "Selected";
    } else if (owned) {
        // One copy reads " Owned" without a number; three copies read "3 Owned".
        caption = (count == 1 ? std::string() : std::to_string(count)) + " Owned";
    } else {
        const std::string amount = engine::Format("{0:n0} ZP", {item->price});
        switch (kind) {
        case Kind::CharacterSkin:
        case Kind::WeaponSkin:
            // The order decides: a skin that is not for sale reads "View " even if it is also
            // marked for an ad.
            caption = item->price == Item::NOT_FOR_SALE ? "View " : item->watchAdToUnlock ? "FREE " : amount;
            break;
        case Kind::Emote: caption = item->watchAdToUnlock ? AD_TEXT : amount; break;
        case Kind::Hat: caption = item->watchAdToUnlock ? "GET HAT" : amount; break;
        }
    }
    SetText(purchaseButtonTxt, caption);
    if (purchaseButton) purchaseButton->gameObject().SetActive(true);

    FillLooks(*item, kind == Kind::Emote ? 0.7f : 1.0f);
    const engine::Color background = RarityColor(item->rarity);
    // A character skin gets the faint 0.05 lift unless it is equipped; every other kind gets 0.2.
    const float brighter = kind != Kind::CharacterSkin ? 0.2f : equipped ? 0.2f : 0.05f;
    for (auto& image : brighterImages) SetColor(image, GetAdjustedColor(background, brighter));
    const bool offersAd = !owned && item->watchAdToUnlock;
    SetShown(adIcon, offersAd);
    SetShown(glow, offersAd);
    return true;
}

// The part of the look that items and crates share; the caller chooses the icon scale, and Fill
// passes 0.7 for emotes.
void ShopItemSlot::FillLooks(const Item& item, float iconScale) {
    if (skinImage) {
        item.SetImageToMySprite(skinImage.get(), -1);
        skinImage->transform().SetLocalScale({iconScale, iconScale, iconScale});
    }
    const engine::Color color = RarityColor(item.rarity);
    SetText(skinNameTxt, item.name);
    SetText(skinRarityTxt, RarityName(item.rarity));
    if (skinRarityTxt) skinRarityTxt->color = color;
    SetColor(skinBackgroundImage, color);
}

// The button hands back the crate's index in the catalogue, not the crate, so the caller must pass
// the position in that list.
void ShopItemSlot::Init(std::shared_ptr<const CaseData> crate, int crateIndex, OnCrateClicked onClicked) {
    myItem = crate;
    isCrate = true;
    gameObject().SetActive(crate != nullptr);
    if (!crate) return;
    SetShown(adIcon, crate->watchAdToUnlock);
    if (purchaseButton) {
        purchaseButton->gameObject().SetActive(false);
        purchaseButton->onClick.Clear();
        purchaseButton->onClick.Add([crateIndex, onClicked] {
            if (onClicked) onClicked(crateIndex);
        });
    }
    const engine::Color color = RarityColor(crate->rarity);
    SetColor(purchaseButtonImg, color);
    SetColor(purchaseButtonFx, GetAdjustedColor(color, 0.2f));
    SetText(purchaseButtonTxt, crate->watchAdToUnlock ? AD_TEXT : engine::Format("{0:n0} ZP", {crate->price}));
    if (purchaseButton) purchaseButton->gameObject().SetActive(true);
    FillLooks(*crate, 1.0f);
    for (auto& image : brighterImages) SetColor(image, GetAdjustedColor(color, 0.2f));
    SetShown(glow, crate->watchAdToUnlock);
}

void ShopItemSlot::BecomeVideoChannelOffer(std::shared_ptr<const CharacterSkin> skin) {
    const engine::Color red{1, 0, 0, 1};
    SetColor(purchaseButtonImg, red);
    SetColor(purchaseButtonFx, red);
    SetText(purchaseButtonTxt, "Subscribe");
    if (!purchaseButton) return;
    purchaseButton->onClick.Clear();
    engine::Ref<ShopItemSlot> self(this);
    purchaseButton->onClick.Add([self, skin] {
        // The flag stops a second press from granting the skin again while the first write is
        // still pending.
        if (!self || self->grantInFlight) return;
        engine::Application::Current().OpenURL(self->videoChannelUrl);
        // The page opens on each accepted press, but a skin obtained since the tile was filled is
        // not granted twice.
        if (skin->HasIt()) return;
        // The skin and its equip key are kept together, or neither is.
        PlayerValueWrites writes;
        skin->HaveOneMore(writes);
        writes.SetInt(skin->IsCurrentKey(), skin->skinIndex);
        self->grantInFlight = true;
        PlayerDataStore::WriteTogether(writes, [self, skin](const std::string& result) {
            // Cleared on failure too, so that the offer can be pressed again.
            if (self) self->grantInFlight = false;
            if (result != PlayerDataStore::SUCCESS) return;
            ShopPanel* shop = nullptr;
            // The lists are reloaded only while the shop is on screen; the skin is made current
            // either way.
            if (ShopPanel::TryGetInstance(shop)) {
                shop->LoadHome();
                shop->LoadCharacters(false);
            }
            WeaponCarrier::SetCurrentSkinIndex(skin->skinIndex);
        });
    });
}

void ShopItemSlot::OnIconPressed() {
    if (!myItem) return;
    AlltimeUIManager* overlay = AlltimeUIManager::instance();
    if (!overlay) return;
    if (isCrate) {
        // The cast holds because isCrate is set only by the crate Init and Fill resets it.
        overlay->InspectItem(static_cast<const CaseData&>(*myItem));
        return;
    }
    overlay->InspectItem(*myItem, "", {}, [] {
        // The shop is looked up when the purchase happens, not captured, so a shop that has gone
        // by then is simply not refreshed.
        if (ShopPanel* shop = ShopPanel::Loaded()) shop->OnPurchased();
    });
}

bool ShopItemSlot::MatchSearch(const std::string& text) const {
    if (!myItem) return false;
    const std::string wanted = Normalised(text);
    // Text that is empty, or made up only of dropped characters, matches every filled tile; an
    // empty tile has already been refused.
    if (wanted.empty()) return true;
    return Normalised(myItem->name).find(wanted) != std::string::npos ||
           Normalised(myItem->description).find(wanted) != std::string::npos ||
           Normalised(RarityName(myItem->rarity)).find(wanted) != std::string::npos;
}

} // namespace zarn
