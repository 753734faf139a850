/*
 * Reads the catalogue's JSON files from one folder into a single WeaponCarrierData, checking key
 * names, ranges and cross-references on the way. Load runs one reader per file in a fixed order,
 * and each reader fills its own part of the shared data. Later readers resolve names and indexes
 * against the lists already filled: skins look up weapons, classes use weapon and skin positions,
 * crates look up prizes. A broken rule is reported through RecordReader's Refuse, and the first
 * file refused ends the load, so a caller gets a complete catalogue or an error.
 */
#include "catalogue/CatalogueLoader.h"

#include "catalogue/RecordReader.h"
#include "catalogue/WeaponCarrier.h"
#include "services/content/ContentHost.h"

#include <limits>
#include <string>
#include <vector>

namespace zarn {

namespace {

using services::content::ParseResult;
using Family = WeaponRecord::Family;

// Limits item and buy menu prices, and also the amounts of ZP or XP a crate entry may give.
constexpr int MAX_PRICE = 1000000;
constexpr int MAX_KILLS = 100000000;

// The keys common to all items. They must match what ReadItem reads: a field added there has to be
// added here too, since the readers pass this list to AllowOnly.
const std::vector<std::string> ITEM_FIELDS = {"name",  "rarity",      "secure",         "iconPath",
                                              "price", "description", "watchAdToUnlock"};

// Returns a new list and leaves ITEM_FIELDS as it is. For a character skin, the seven common keys
// plus skinIndex make eight.
std::vector<std::string> ItemFieldsAnd(std::initializer_list<const char*> own) {
    std::vector<std::string> keys = ITEM_FIELDS;
    keys.insert(keys.end(), own.begin(), own.end());
    return keys;
}

ItemRarity ReadRarity(const RecordReader& r, const char* key) {
    return r.Enum<ItemRarity>(key, {{"Uncommon", ItemRarity::Uncommon},
                                    {"Rare", ItemRarity::Rare},
                                    {"Epic", ItemRarity::Epic},
                                    {"Legendary", ItemRarity::Legendary},
                                    {"Immortal", ItemRarity::Immortal}});
}

// Fills the common part of an item; callers read the fields of the derived type themselves. The
// lowest price accepted is the marker for an item that is not for sale.
void ReadItem(const RecordReader& r, Item& item) {
    item.name = r.Name("name");
    item.rarity = ReadRarity(r, "rarity");
    item.secure = r.Bool("secure");
    item.iconPath = r.String("iconPath");
    item.price = r.Int("price", Item::NOT_FOR_SALE, MAX_PRICE);
    item.description = r.String("description");
    item.watchAdToUnlock = r.Bool("watchAdToUnlock");
}

// For item types that add no fields of their own, such as ZP and XP.
template <class T>
std::shared_ptr<T> ReadPlainItem(const RecordReader& r) {
    r.AllowOnly(ITEM_FIELDS);
    auto item = std::make_shared<T>();
    ReadItem(r, *item);
    return item;
}

// Converts before subtracting, because an unsigned 0 minus 1 would wrap to a huge number. An empty
// list gives -1, so no index from 0 upwards is within range; 12 entries give 11.
int LastIndex(size_t count) { return static_cast<int>(count) - 1; }

// weapons.json

std::vector<std::string> FamilyFields(Family family) {
    // Names the keys a family has beyond the common ones. They have to agree with the fields
    // ReadWeapon reads for that family, or a key would be read without being allowed, or allowed
    // without being read. Families without extras leave the switch and get an empty list.
    switch (family) {
    case Family::BurstWeapon: return {"bulletRowAmount", "bulletBurstFireRate"};
    case Family::Knife: return {"inspectRotateExtra"};
    case Family::Grenade: return {"spawnAfterTime", "grenadeType"};
    case Family::AimableWeapon:
    case Family::RocketLauncher:
        return {"aimDuration", "fovMultiOnAim", "instabilityWhileAiming", "intialAftershotDelay"};
    case Family::Sniper:
        return {"aimDuration",          "fovMultiOnAim",  "instabilityWhileAiming",
                "intialAftershotDelay", "showSniperMask", "allowAimBetweenShots"};
    case Family::Shotgun: return {"intialAftershotDelay", "bulletsPerShot", "reloadIncreament"};
    case Family::Weapon:
    case Family::Minigun:
    case Family::Flamethrower:
    case Family::Bomb: break;
    }
    return {};
}

// The family is read before anything else, because it decides which keys the record may have and
// which are read at the end.
std::shared_ptr<const WeaponRecord> ReadWeapon(const RecordReader& r) {
    auto w = std::make_shared<WeaponRecord>();
    w->family = r.Enum<Family>("family", {{"Weapon", Family::Weapon},
                                          {"BurstWeapon", Family::BurstWeapon},
                                          {"Minigun", Family::Minigun},
                                          {"Flamethrower", Family::Flamethrower},
                                          {"Knife", Family::Knife},
                                          {"Grenade", Family::Grenade},
                                          {"Bomb", Family::Bomb},
                                          {"AimableWeapon", Family::AimableWeapon},
                                          {"Sniper", Family::Sniper},
                                          {"RocketLauncher", Family::RocketLauncher},
                                          {"Shotgun", Family::Shotgun}});
    std::vector<std::string> keys = {"name",
                                     "family",
                                     "weaponType",
                                     "rarity",
                                     "defaultSkinName",
                                     "shootOnRelease",
                                     "holdToAim",
                                     "crosshairStyle",
                                     "relativeWeaponSize",
                                     "staticInstabilityAdd",
                                     "minDistance",
                                     "maxDistance",
                                     "bulletAddReloadTimes",
                                     "holdToShoot",
                                     "icon",
                                     "realisticIconPath",
                                     "intialReloadSoundDelay",
                                     "initialLoadSoundDelay",
                                     "changeWeaponTimerAdd",
                                     "groundSpeedMulti",
                                     "airSpeedMulti",
                                     "fireRate",
                                     "reloadTime",
                                     "recoilCrazinessCrosshair",
                                     "recoilCrazinessPhysical",
                                     "recoilReturnSpeed",
                                     "damage",
                                     "maxAmmo",
                                     "instabilityMultiplier",
                                     "lobbyAnimatorPlayAnimationName"};
    // The family's own keys join the common ones before the check, so a shotgun may carry
    // bulletsPerShot but a pistol of the plain Weapon family may not.
    std::vector<std::string> own = FamilyFields(w->family);
    keys.insert(keys.end(), own.begin(), own.end());
    r.AllowOnly(keys);

    using Type = WeaponRecord::WeaponType;
    using Style = WeaponRecord::CrosshairStyle;
    w->name = r.Name("name");
    w->weaponType = r.Enum<Type>("weaponType", {{"Rifle", Type::Rifle},
                                                {"Pistol", Type::Pistol},
                                                {"Knife", Type::Knife},
                                                {"Bomb", Type::Bomb},
                                                {"Grenade", Type::Grenade}});
    // The rule runs one way. A record of the Knife, Grenade or Bomb family must have the matching
    // weapon type, while the type of the other families is left open here. A Sniper of type Rifle
    // passes, and a Knife of type Pistol is refused.
    bool typeFits = (w->family != Family::Knife || w->weaponType == Type::Knife) &&
                    (w->family != Family::Grenade || w->weaponType == Type::Grenade) &&
                    (w->family != Family::Bomb || w->weaponType == Type::Bomb);
    if (!typeFits) r.Refuse("weaponType", "does not fit the weapon's family");
    w->rarity = ReadRarity(r, "rarity");
    w->defaultSkinName = r.String("defaultSkinName");
    w->shootOnRelease = r.Bool("shootOnRelease");
    w->holdToAim = r.Bool("holdToAim");
    w->crosshairStyle = r.Enum<Style>("crosshairStyle", {{"Regular", Style::Regular},
                                                         {"Shotgun", Style::Shotgun},
                                                         {"Circular", Style::Circular},
                                                         {"Hidden", Style::Hidden},
                                                         {"Rocket", Style::Rocket}});
    w->relativeWeaponSize = r.Float("relativeWeaponSize", 0.01f, 100);
    w->staticInstabilityAdd = r.Float("staticInstabilityAdd", 0, 100);
    w->minDistance = r.Float("minDistance", 0, 100000);
    w->maxDistance = r.Float("maxDistance", 0, 100000);
    // Equal distances are accepted. With a minimum of 20, a maximum of 20 passes and 19 is
    // refused.
    if (w->maxDistance < w->minDistance) r.Refuse("maxDistance", "expected at least minDistance");
    // The bounds apply to the single times in the array; no length is demanded here.
    w->bulletAddReloadTimes = r.FloatArray("bulletAddReloadTimes", 0, 60);
    w->holdToShoot = r.Bool("holdToShoot");
    w->icon = r.String("icon");
    w->realisticIconPath = r.String("realisticIconPath");
    w->intialReloadSoundDelay = r.Float("intialReloadSoundDelay", 0, 60);
    w->initialLoadSoundDelay = r.Float("initialLoadSoundDelay", 0, 60);
    w->changeWeaponTimerAdd = r.Float("changeWeaponTimerAdd", 0, 60);
    w->groundSpeedMulti = r.Float("groundSpeedMulti", 0, 10);
    w->airSpeedMulti = r.Float("airSpeedMulti", 0, 10);
    // the fire-rate guard divides by it
    w->fireRate = r.Float("fireRate", 0.01f, 1000);
    w->reloadTime = r.Float("reloadTime", 0, 60);
    w->recoilCrazinessCrosshair = r.Float("recoilCrazinessCrosshair", 0, 100);
    w->recoilCrazinessPhysical = r.Float("recoilCrazinessPhysical", 0, 100);
    w->recoilReturnSpeed = r.Float("recoilReturnSpeed", 0, 100);
    w->damage = r.Int("damage", 0, 100000);
    w->maxAmmo = r.Int("maxAmmo", 0, 10000);
    w->instabilityMultiplier = r.Float("instabilityMultiplier", 0, 100);
    w->lobbyAnimatorPlayAnimationName = r.Name("lobbyAnimatorPlayAnimationName");

    // Reads the extra fields that belong to one family alone. Aiming and aftershot fields are
    // shared by several families, so they follow below under their own conditions.
    switch (w->family) {
    case Family::BurstWeapon:
        // At least 1, so a burst never has zero rows.
        w->bulletRowAmount = r.Int("bulletRowAmount", 1, 100);
        w->bulletBurstFireRate = r.Float("bulletBurstFireRate", 0.01f, 1000);
        break;
    case Family::Knife: w->inspectRotateExtra = r.Vector("inspectRotateExtra"); break;
    case Family::Grenade:
        w->spawnAfterTime = r.Float("spawnAfterTime", 0, 60);
        w->grenadeType = r.Enum<WeaponRecord::GrenadeType>("grenadeType", {{"Normal", WeaponRecord::GrenadeType::Normal},
                                                                           {"Flash", WeaponRecord::GrenadeType::Flash},
                                                                           {"Smoke", WeaponRecord::GrenadeType::Smoke},
                                                                           {"Molotov", WeaponRecord::GrenadeType::Molotov},
                                                                           {"Decoy", WeaponRecord::GrenadeType::Decoy}});
        break;
    case Family::Shotgun:
        w->bulletsPerShot = r.Int("bulletsPerShot", 1, 100);
        // At least 1, so each reload step adds something.
        w->reloadIncreament = r.Int("reloadIncreament", 1, 10000);
        break;
    default: break;
    }
    // Aims() has to hold for the same families whose key list contains the aim fields:
    // AimableWeapon, RocketLauncher and Sniper. A new aiming family needs its keys in FamilyFields
    // as well.
    if (w->Aims()) {
        w->aimDuration = r.Float("aimDuration", 0, 60);
        w->fovMultiOnAim = r.Float("fovMultiOnAim", 0.01f, 10);
        w->instabilityWhileAiming = r.Float("instabilityWhileAiming", 0, 100);
    }
    if (w->family == Family::Sniper) {
        w->showSniperMask = r.Bool("showSniperMask");
        w->allowAimBetweenShots = r.Bool("allowAimBetweenShots");
    }
    // Tested apart from Aims() because the Shotgun family has this delay in its key list without
    // having any aim fields.
    if (w->PlaysAftershots()) w->intialAftershotDelay = r.Float("intialAftershotDelay", 0, 60);
    return w;
}

// The order in the file matters: classes refer to weapons by their position in this list, so
// moving an entry changes what those numbers mean.
void ReadWeapons(const RecordReader& top, WeaponCarrierData& data) {
    top.AllowOnly({"weapons"});
    data.allWeapons = top.List("weapons", ReadWeapon);
}

// weaponSkins.json

void ReadWeaponSkins(const RecordReader& top, WeaponCarrierData& data) {
    top.AllowOnly({"weaponSkins"});
    // Captures the catalogue by reference, since the weapon's name is looked up in allWeapons.
    // That list must already be filled, or no name would be found.
    data.allWeaponSkins = top.List("weaponSkins", [&](const RecordReader& r) {
        r.AllowOnly(ItemFieldsAnd({"isTextureRaw", "skinName", "forWeapon"}));
        auto skin = std::make_shared<WeaponSkin>();
        ReadItem(r, *skin);
        skin->isTextureRaw = r.Bool("isTextureRaw");
        skin->skinName = r.String("skinName");
        int weapon = WeaponCarrier::FindIndexByName(data.allWeapons, r.Name("forWeapon"));
        // Refuse must not return here: the next line uses the index, and a negative one would lie
        // outside the list.
        if (weapon < 0) r.Refuse("forWeapon", "no weapon of that name");
        skin->forWeapon = data.allWeapons[weapon];
        // Converted to a pointer to const so the lambda returns the element type of the list,
        // which is read-only after loading.
        return std::shared_ptr<const WeaponSkin>(skin);
    });
}

// characterSkins.json

void ReadCharacterSkins(const RecordReader& top, WeaponCarrierData& data) {
    top.AllowOnly({"characterSkinDatas", "characterCustomSkins"});
    // Counted before the entries are read, because an entry may point at one further down the same
    // array. With 12 entries, the first may name index 11, which has not been read yet.
    int lastSkin = LastIndex(top.Count("characterSkinDatas"));
    data.characterSkinDatas = top.List("characterSkinDatas", [&](const RecordReader& r) {
        r.AllowOnly(
            {"isFemale", "useTransparentMaterial", "useStreaming", "useHatIndex", "useBodyAttachmentIndex"});
        CharacterSkinData skin;
        skin.isFemale = r.Bool("isFemale");
        skin.useTransparentMaterial = r.Bool("useTransparentMaterial");
        skin.useStreaming = r.Bool("useStreaming");
        // NONE is the lower bound, so an entry can do without a hat index; the upper bound keeps
        // it inside this list.
        skin.useHatIndex = r.Int("useHatIndex", CharacterSkinData::NONE, lastSkin);
        skin.useBodyAttachmentIndex = r.Int("useBodyAttachmentIndex", CharacterSkinData::NONE, lastSkin);
        return skin;
    });
    data.characterCustomSkins = top.List("characterCustomSkins", [&](const RecordReader& r) {
        r.AllowOnly(ItemFieldsAnd({"skinIndex"}));
        auto skin = std::make_shared<CharacterSkin>();
        ReadItem(r, *skin);
        // Starts at 0 and not at NONE, because a skin that can be bought has to refer to an actual
        // character entry. If characterSkinDatas is empty, no index can satisfy the range.
        skin->skinIndex = r.Int("skinIndex", 0, lastSkin);
        return std::shared_ptr<const CharacterSkin>(skin);
    });
}

// hats.json

void ReadHats(const RecordReader& top, WeaponCarrierData& data) {
    top.AllowOnly({"hats"});
    // Hats name nothing else in the catalogue, so this reader does not depend on the files before
    // it. Crates find hats by name later.
    data.allHats = top.List("hats", [](const RecordReader& r) {
        r.AllowOnly(ItemFieldsAnd({"meshPath", "texturePath", "showOffset"}));
        auto hat = std::make_shared<Hat>();
        ReadItem(r, *hat);
        hat->meshPath = r.String("meshPath");
        hat->texturePath = r.String("texturePath");
        hat->showOffset = r.Float("showOffset", -100, 100);
        return std::shared_ptr<const Hat>(hat);
    });
}

// emotes.json

void ReadClipFields(const RecordReader& clip, std::string& name, float& length) {
    // Writes through references so that the sound clips and the animation clip can share it. The
    // name is read with Name, as for items, and the length may be 0 but not negative.
    clip.AllowOnly({"name", "length"});
    name = clip.Name("name");
    length = clip.Float("length", 0, 3600);
}

void ReadEmotes(const RecordReader& top, WeaponCarrierData& data) {
    top.AllowOnly({"emotes"});
    data.emotes = top.List("emotes", [](const RecordReader& r) {
        r.AllowOnly(ItemFieldsAnd({"clip", "animationClip", "audioPitch", "audioVolume", "animationTimeAdd"}));
        auto emote = std::make_shared<Emote>();
        ReadItem(r, *emote);
        // The clip object must exist before the next line, which writes straight into its fields.
        emote->clip = std::make_shared<engine::AudioClip>();
        ReadClipFields(r.Object("clip"), emote->clip->name, emote->clip->length);
        ReadClipFields(r.Object("animationClip"), emote->animationClip.name, emote->animationClip.length);
        emote->audioPitch = r.Float("audioPitch", 0.01f, 10);
        emote->audioVolume = r.Float("audioVolume", 0, 1);
        // May be negative, so the time can be shortened as well as extended, by up to 60 either
        // way.
        emote->animationTimeAdd = r.Float("animationTimeAdd", -60, 60);
        return std::shared_ptr<const Emote>(emote);
    });
}

// classes.json

std::array<int, 2> ReadUnlockPair(const RecordReader& r, int lastWeapon) {
    // The reader's upper bound is left wide open because the two numbers have different limits,
    // which are checked together below. This way a number too large for its place gets the message
    // that explains the pair.
    std::vector<int> pair = r.IntArray("unlocksWeaponPair", WeaponClass::NONE, std::numeric_limits<int>::max());
    // The size is tested first, so the elements are read only when both exist. The last test wants
    // both numbers set or both NONE. With a last weapon of 30, [2, 7] unlocks weapon 7 for slot 2
    // and [-1, -1] unlocks nothing, while [-1, 7], [5, 7] and [2, 31] are refused.
    bool good = pair.size() == 2 && pair[0] < WeaponClass::SLOTS && pair[1] <= lastWeapon &&
                (pair[0] == WeaponClass::NONE) == (pair[1] == WeaponClass::NONE);
    if (!good)
        r.Refuse("unlocksWeaponPair", "expected [slot 0 to 4, weapon 0 to " + std::to_string(lastWeapon) +
                                          "], or [-1, -1] for none");
    return {pair[0], pair[1]};
}

// Needs weapons.json and characterSkins.json loaded first, as both limits come from their lists.
// Classes hold positions, not names, so a number that is in range is accepted whatever entry it
// points at.
void ReadClasses(const RecordReader& top, WeaponCarrierData& data) {
    top.AllowOnly({"classes"});
    int lastWeapon = LastIndex(data.allWeapons.size());
    int lastSkin = LastIndex(data.characterSkinDatas.size());
    data.classes = top.List("classes", [&](const RecordReader& r) {
        r.AllowOnly({"name", "canGetChosenRandomly", "overrideCharacterSkinIndex", "description", "iconName",
                     "weaponIndexes", "health", "classLevels", "firstLevelIsUnlock"});
        auto c = std::make_shared<WeaponClass>();
        c->name = r.Name("name");
        c->canGetChosenRandomly = r.Bool("canGetChosenRandomly");
        c->overrideCharacterSkinIndex = r.Int("overrideCharacterSkinIndex", WeaponClass::NONE, lastSkin);
        c->description = r.String("description");
        c->iconName = r.String("iconName");
        c->weaponIndexes = r.IntArray("weaponIndexes", WeaponClass::NONE, lastWeapon);
        // The array always has one number per slot. A slot without a weapon is written as NONE,
        // not left out, so a position in the array can be used as the slot number.
        if (c->weaponIndexes.size() != WeaponClass::SLOTS) r.Refuse("weaponIndexes", "expected 5 slots");
        c->health = r.Int("health", 1, 100000);
        // Each level is checked against the same weapon limit as the slots above. A level that
        // unlocks nothing still needs the pair, written as [-1, -1].
        c->classLevels = r.List("classLevels", [&](const RecordReader& level) {
            level.AllowOnly({"KillsForLevel", "unlocksWeaponPair"});
            int kills = level.Int("KillsForLevel", 0, MAX_KILLS);
            std::array<int, 2> pair = ReadUnlockPair(level, lastWeapon);
            return ClassLevel(kills, pair[0], pair[1]);
        });
        c->firstLevelIsUnlock = r.Bool("firstLevelIsUnlock");
        // Without this check a class could be marked as unlocked by its first level while having
        // no level to unlock it. An empty list is accepted when the flag is off.
        if (c->firstLevelIsUnlock && c->classLevels.empty())
            r.Refuse("classLevels", "a class unlocked by its first level needs one");
        return c;
    });
}

// shared.json

void ReadShared(const RecordReader& top, WeaponCarrierData& data) {
    top.AllowOnly({"zp", "xp", "teamSelectDesigns", "vozadaruziSounds"});
    // ZP and XP are single items, not lists. They are loaded before the crates so that a prize can
    // refer to them.
    data.zp = ReadPlainItem<ZP>(top.Object("zp"));
    data.xp = ReadPlainItem<XP>(top.Object("xp"));
    // Image fields are read with String and team names with Name, the reader used for names
    // throughout these files.
    data.teamSelectDesigns = top.List("teamSelectDesigns", [](const RecordReader& r) {
        r.AllowOnly({"team1sprite", "overrideTeam1SelectImage", "overrideTeam2SelectImage", "team2sprite",
                     "team1color", "team2color", "team1name", "team2name"});
        TeamSelectDesign design;
        design.team1sprite = r.String("team1sprite");
        design.overrideTeam1SelectImage = r.String("overrideTeam1SelectImage");
        design.overrideTeam2SelectImage = r.String("overrideTeam2SelectImage");
        design.team2sprite = r.String("team2sprite");
        design.team1color = r.Color("team1color");
        design.team2color = r.Color("team2color");
        design.team1name = r.Name("team1name");
        design.team2name = r.Name("team2name");
        return design;
    });
    data.vozadaruziSounds = top.List("vozadaruziSounds", [](const RecordReader& r) {
        r.AllowOnly({"name", "clip", "volume", "pitch", "loop"});
        AudioManager::Sound sound;
        sound.name = r.Name("name");
        // Created first for the same reason as an emote's clip: the helper fills an existing
        // object.
        sound.clip = std::make_shared<engine::AudioClip>();
        ReadClipFields(r.Object("clip"), sound.clip->name, sound.clip->length);
        sound.volume = r.Float("volume", 0, 1);
        sound.pitch = r.Float("pitch", 0.01f, 10);
        sound.loop = r.Bool("loop");
        return sound;
    });
}

// crates.json

std::shared_ptr<const Item> ReadPrize(const RecordReader& r, const WeaponCarrierData& data) {
    // A prize is a reference to an item, not a definition. The kind selects the list and the name
    // selects the entry, so a hat and an emote may share a name without confusion.
    r.AllowOnly({"kind", "name"});
    enum class Kind { CharacterSkin, WeaponSkin, Hat, Emote, ZP, XP };
    Kind kind = r.Enum<Kind>("kind", {{"characterSkin", Kind::CharacterSkin},
                                      {"weaponSkin", Kind::WeaponSkin},
                                      {"hat", Kind::Hat},
                                      {"emote", Kind::Emote},
                                      {"zp", Kind::ZP},
                                      {"xp", Kind::XP}});
    std::string name = r.Name("name");
    // Works on lists of different item types, and its stated return type turns each result into a
    // pointer to the common Item. The crate shares the catalogue's own object, so its prize and
    // the item in the shop are one and the same.
    auto find = [&](const auto& list) -> std::shared_ptr<const Item> {
        int index = WeaponCarrier::FindIndexByName(list, name);
        if (index < 0) r.Refuse("name", "no item of that kind and name");
        return list[index];
    };
    // ZP and XP have no list to search, but the name is still compared, so a misspelt one is
    // refused instead of being silently accepted.
    auto single = [&](const auto& item) -> std::shared_ptr<const Item> {
        if (item->name != name) r.Refuse("name", "no item of that kind and name");
        return item;
    };
    switch (kind) {
    case Kind::CharacterSkin: return find(data.characterCustomSkins);
    case Kind::WeaponSkin: return find(data.allWeaponSkins);
    case Kind::Hat: return find(data.allHats);
    case Kind::Emote: return find(data.emotes);
    case Kind::ZP: return single(data.zp);
    case Kind::XP: return single(data.xp);
    }
    // Each kind above returns, so this line only gives the function an ending.
    return nullptr;
}

// Used for the daily crate and the ordinary ones alike. The entries keep their order from the
// file, which is also the order in which a draw walks through them.
std::shared_ptr<const CaseData> ReadCrate(const RecordReader& r, const WeaponCarrierData& data) {
    r.AllowOnly(ItemFieldsAnd({"prefabName", "caseTexturePath", "openAgainChance", "items"}));
    auto crate = std::make_shared<CaseData>();
    ReadItem(r, *crate);
    crate->prefabName = r.String("prefabName");
    crate->caseTexturePath = r.String("caseTexturePath");
    crate->openAgainChance = r.Float("openAgainChance", 0, 1);
    crate->items = r.List("items", [&](const RecordReader& entry) {
        entry.AllowOnly({"weight", "item", "amountMin", "amountMax", "overrideRarity"});
        CaseItemData out;
        // A weight of 0 is allowed: the entry stays in the list but is never drawn. Weights are
        // relative, so 10, 0 and 30 give chances of 25, 0 and 75 percent.
        out.weight = entry.Float("weight", 0, 1000000);
        out.item = ReadPrize(entry.Object("item"), data);
        out.amountMin = entry.Int("amountMin", 0, MAX_PRICE);
        out.amountMax = entry.Int("amountMax", 0, MAX_PRICE);
        // Equal amounts pass, which fixes the amount: 50 and 50 leave no other value between them.
        if (out.amountMax < out.amountMin) entry.Refuse("amountMax", "expected at least amountMin");
        // The range runs from the marker for the item's own rarity up to the highest rarity's
        // number, so an accepted value is either the marker or a number no higher than Immortal.
        out.overrideRarity = entry.Int("overrideRarity", CaseItemData::OWN_RARITY,
                                       static_cast<int>(ItemRarity::Immortal));
        return out;
    });
    return crate;
}

// Comes after the skin, hat, emote and shared files, whose items the entries name.
void ReadCrates(const RecordReader& top, WeaponCarrierData& data) {
    top.AllowOnly({"dailyCase", "cases"});
    data.dailyCaseData = ReadCrate(top.Object("dailyCase"), data);
    data.caseDatas = top.List("cases", [&](const RecordReader& r) { return ReadCrate(r, data); });
}

// buymenu.json

void ReadBuyMenu(const RecordReader& top, WeaponCarrierData& data) {
    top.AllowOnly({"baseBuys", "rifleBuys", "smgBuys", "heavyBuys", "pistolBuys", "grenadeBuys", "extraBuys"});
    // weaponNeeded: the page sells catalogue weapons, so a priced entry names one.
    auto list = [&](const char* key, bool weaponNeeded, size_t least) {
        // One helper reads each page, so the pages differ only in the key, the need for a weapon
        // and the least number of entries.
        std::vector<BuyMenuItem> items = top.List(key, [&](const RecordReader& r) {
            r.AllowOnly({"price", "weapon", "overrideName", "overrideSprite"});
            BuyMenuItem item;
            item.price = r.Int("price", BuyMenuItem::EMPTY, MAX_PRICE);
            std::string weapon = r.String("weapon");
            // A weapon that is named must exist, even on a page that does not require one and even
            // if the price marks the button as empty. With weaponNeeded, an empty name is accepted
            // only together with the EMPTY price.
            if (!weapon.empty()) {
                int index = WeaponCarrier::FindIndexByName(data.allWeapons, weapon);
                if (index < 0) r.Refuse("weapon", "no weapon of that name");
                item.weapon = data.allWeapons[static_cast<size_t>(index)];
            } else if (weaponNeeded && item.price != BuyMenuItem::EMPTY) {
                r.Refuse("weapon", "expected a weapon's name for a priced entry");
            }
            item.overrideName = r.String("overrideName");
            item.overrideSprite = r.String("overrideSprite");
            return item;
        });
        // Guards against too few entries, not too many: a page of six buttons with five entries is
        // refused, while seven are accepted. An unused button needs an entry with the EMPTY price.
        if (items.size() < least) top.Refuse(key, "expected at least " + std::to_string(least) + " entries");
        return items;
    };
    const size_t buttons = BuyMenuLists::BUTTONS;
    BuyMenuLists& menu = data.buyMenu;
    // The base page leads to other pages, so its priced entries may do without a weapon.
    menu.baseBuys = list("baseBuys", false, buttons);
    menu.rifleBuys = list("rifleBuys", true, buttons);
    menu.smgBuys = list("smgBuys", true, buttons);
    menu.heavyBuys = list("heavyBuys", true, buttons);
    menu.pistolBuys = list("pistolBuys", true, buttons);
    menu.grenadeBuys = list("grenadeBuys", true, buttons);
    // Needs three entries, not six. The first two are armour, so the weapon rule cannot cover the
    // whole page.
    menu.extraBuys = list("extraBuys", false, 3);
    // Index 2 exists because the helper has already refused a shorter list. The third entry must
    // name a weapon unless it is marked empty.
    if (menu.extraBuys[2].price != BuyMenuItem::EMPTY && !menu.extraBuys[2].weapon)
        top.Refuse("extraBuys", "expected a weapon in the third entry");
}

} // namespace

// The data object is created once and handed to each reader in turn. It leaves this function only
// if the last file was accepted; on a refusal the half-filled object is dropped with the shared
// pointer.
ParseResult<std::shared_ptr<WeaponCarrierData>> CatalogueLoader::Load(const std::filesystem::path& folder) {
    using Reader = void (*)(const RecordReader&, WeaponCarrierData&);
    // In this order: later files name the content of earlier ones.
    const std::pair<const char*, Reader> files[] = {
        {"weapons.json", ReadWeapons}, {"weaponSkins.json", ReadWeaponSkins},
        {"characterSkins.json", ReadCharacterSkins}, {"hats.json", ReadHats},
        {"emotes.json", ReadEmotes}, {"classes.json", ReadClasses},
        {"shared.json", ReadShared}, {"crates.json", ReadCrates},
        {"buymenu.json", ReadBuyMenu},
    };
    auto data = std::make_shared<WeaponCarrierData>();
    for (const auto& [file, read] : files) {
        // The lambda captures the reader by value: clang 14 captures no structured binding.
        auto result = RecordReader::ReadFile<bool>(folder / file, [&, reader = read](const RecordReader& top) {
            reader(top, *data);
            // The content goes into data by reference, so the value returned here only marks that
            // the file was read to its end.
            return true;
        });
        // Stops at the first refusal and passes its error on unchanged. Going on would make later
        // files fail on names whose own file was never loaded.
        if (!result) return ParseResult<std::shared_ptr<WeaponCarrierData>>::Refused(result.error);
    }
    return ParseResult<std::shared_ptr<WeaponCarrierData>>::Ok(std::move(data));
}

// Applies the same checks to the catalogue folder inside the content host's default folder.
ParseResult<std::shared_ptr<WeaponCarrierData>> CatalogueLoader::LoadDefault() {
    return Load(services::content::ContentHost::DefaultFolder() / FOLDER);
}

} // namespace zarn
