#pragma once

#include "catalogue/BuyMenuItem.h"
#include "catalogue/CaseData.h"
#include "catalogue/CharacterSkin.h"
#include "catalogue/CharacterSkinData.h"
#include "catalogue/Emote.h"
#include "catalogue/Hat.h"
#include "catalogue/TeamSelectDesign.h"
#include "catalogue/WeaponClass.h"
#include "catalogue/WeaponRecord.h"
#include "catalogue/WeaponSkin.h"
#include "catalogue/XP.h"
#include "catalogue/ZP.h"
#include "shell/AudioManager.h"

#include <memory>
#include <vector>

namespace zarn {

/*
  The game's authored content, one list per kind. The index of an entry in its
  list is its identity in every message, property, loadout and stored key, so
  the lists keep the order they were authored in; nothing sorts or filters
  them. Classes are shared, not const: the player's weapon choices are kept on
  them while the game runs.
*/
struct WeaponCarrierData {
    std::vector<AudioManager::Sound> vozadaruziSounds; // the bomb mode's announcer, played by index
    std::vector<CharacterSkinData> characterSkinDatas;
    std::vector<TeamSelectDesign> teamSelectDesigns;
    std::vector<std::shared_ptr<const Emote>> emotes;
    std::shared_ptr<const CaseData> dailyCaseData;
    std::vector<std::shared_ptr<const CaseData>> caseDatas;
    std::vector<std::shared_ptr<const WeaponSkin>> allWeaponSkins;
    std::vector<std::shared_ptr<const CharacterSkin>> characterCustomSkins;
    std::vector<std::shared_ptr<const Hat>> allHats;
    std::vector<std::shared_ptr<const WeaponRecord>> allWeapons;
    std::vector<std::shared_ptr<WeaponClass>> classes;
    std::shared_ptr<const ZP> zp;
    std::shared_ptr<const XP> xp;
    BuyMenuLists buyMenu; // the bomb mode's buy menu
};

} // namespace zarn
