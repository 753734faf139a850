#pragma once

#include "catalogue/WeaponCarrierData.h"
#include "services/content/ParseResult.h"

#include <filesystem>
#include <memory>

namespace zarn {

/*
  Reads the content catalogue from the JSON files of one folder
  (content/catalogue/ for the game). Every file is an object holding its lists;
  every record states all of its fields, named as the fields of its class, and
  a list's order is the content's identity, kept as written:
    weapons.json        {"weapons": [weapon]}
    weaponSkins.json    {"weaponSkins": [item + isTextureRaw, skinName, forWeapon (a weapon's name)]}
    characterSkins.json {"characterSkinDatas": [skin data], "characterCustomSkins": [item + skinIndex]}
    hats.json           {"hats": [item + meshPath, texturePath, showOffset]}
    emotes.json         {"emotes": [item + clip, animationClip ({"name", "length"}), audioPitch,
                                    audioVolume, animationTimeAdd]}
    classes.json        {"classes": [class with classLevels [{"KillsForLevel", "unlocksWeaponPair"}]]}
    shared.json         {"zp": item, "xp": item, "teamSelectDesigns": [design],
                         "vozadaruziSounds": [{"name", "clip", "volume", "pitch", "loop"}]}
    crates.json         {"dailyCase": crate, "cases": [crate]}; a crate is an item + prefabName,
                        caseTexturePath, openAgainChance and items [{"weight", "item": {"kind", "name"},
                        "amountMin", "amountMax", "overrideRarity"}], kind one of characterSkin,
                        weaponSkin, hat, emote, zp, xp
    buymenu.json        {"baseBuys", "rifleBuys", "smgBuys", "heavyBuys", "pistolBuys", "grenadeBuys",
                         "extraBuys": [{"price" (-1: empty), "weapon" (a weapon's name or ""),
                         "overrideName", "overrideSprite"}]}, six entries a page, three extras
  An item has name, rarity (Uncommon .. Immortal), secure, iconPath, price (-1: not for sale),
  description and watchAdToUnlock. A weapon has the common stats and, by its family, the fields
  of that family only. Names refer across files (a skin's weapon, a crate's prize) and indexes
  into lists (a class's weapons, a bought skin's model) are checked.
  The first fault found is the error, naming the file and the field; nothing is half loaded.
*/
class CatalogueLoader {
public:
    static constexpr const char* FOLDER = "catalogue";

    static services::content::ParseResult<std::shared_ptr<WeaponCarrierData>> Load(
        const std::filesystem::path& folder);
    // content/catalogue/ of the game.
    static services::content::ParseResult<std::shared_ptr<WeaponCarrierData>> LoadDefault();
};

} // namespace zarn
