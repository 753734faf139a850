/*
 * Keeps what a player owns and wears, under the keys that each item type supplies. A count is
 * stored as a plain int or, for a secure item of a logged-in player, as encrypted text;
 * CountIsSecure picks the form for reading and writing alike. HaveOneMore and SetAsCurrent come in
 * two versions, one working on PlayerDataStore and one on a PlayerValueWrites given by the caller.
 */
#include "catalogue/Item.h"

#include "catalogue/WeaponCarrier.h"
#include "data/NewEncryptor.h"
#include "data/PlayerDataStore.h"
#include "engine/Debug.h"
#include "shell/AudioManager.h"
#include "shell/SetMyImage.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zarn {

namespace {

// Scales 0..255 to 0..1 with full alpha: 255 becomes 1 and 194 about 0.76.
constexpr engine::Color FromBytes(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

// A whole decimal number and nothing else.
bool ParseCount(const std::string& text, int& value) {
    // from_chars stops at the first character that does not fit, so the end has to be compared as
    // well: "12x" is refused, though value is then already 12. Callers may use value only after
    // true. A leading minus is accepted, a leading space or plus is not.
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && !text.empty();
}

} // namespace

engine::Color RarityColor(ItemRarity rarity) {
    switch (rarity) {
    case ItemRarity::Uncommon: return FromBytes(30, 194, 39);
    case ItemRarity::Rare: return FromBytes(0, 112, 221);
    case ItemRarity::Epic: return FromBytes(161, 47, 239);
    case ItemRarity::Legendary: return FromBytes(255, 210, 0);
    case ItemRarity::Immortal: return FromBytes(245, 19, 0);
    }
    // Dark grey for a value outside the five named rarities.
    return FromBytes(50, 50, 50);
}

int Item::CatalogueIndex() const {
    // Points and experience have no list to look in: each is the one entry of its kind.
    if (dynamic_cast<const ZP*>(this) || dynamic_cast<const XP*>(this)) return 0;
    return WeaponCarrier::RealIndexOfItem(this);
}

// Prefix "hat", index 3 and an empty suffix give "hat3". Since the catalogue index is part of such
// keys, moving an item within its list makes it read another item's stored count.
std::string Item::KeyWithIndex(const std::string& prefix, int index, const std::string& suffix) {
    return prefix + std::to_string(index) + suffix;
}

void Item::SetImageToMySprite(engine::Image* image, int customSize) const {
    SetMyImage::SetImageLoad(iconPath, image, engine::FilterMode::Bilinear, customSize, true);
}

void Item::SetAsCurrent() const { PlayerDataStore::SetInt(IsCurrentKey(), CurrentValue()); }

// Fits types whose CurrentValue is their catalogue index. A type that stores something else has to
// override this together with CurrentValue, as CharacterSkin does.
bool Item::IsCurrent() const { return CatalogueIndex() == PlayerDataStore::GetInt(IsCurrentKey(), -1); }

// Asked anew on each read and write, so a secure item is handled as a plain int while nobody is
// logged in, under the same key.
bool Item::CountIsSecure() const { return secure && PlayerDataStore::IsLoggedIn(); }

// Made afresh on every use so it is never kept anywhere.
std::string Item::SecurePassword() const { return PlayerDataStore::MYUID() + TextHelpers::ToLower(HasItKey()); }

// True only if the decrypted text is a whole number; count means nothing otherwise.
bool Item::ReadSecureCount(const std::string& stored, int& count) const {
    return ParseCount(NewEncryptor::Decrypt(stored, SecurePassword()), count);
}

int Item::AmountHave() const {
    if (!CountIsSecure()) return PlayerDataStore::GetInt(HasItKey(), 0);
    int count = 0;
    // Text that does not decrypt to a number counts as owning none.
    return ReadSecureCount(PlayerDataStore::GetString(HasItKey(), ""), count) ? count : 0;
}

std::string Item::DBValueIfHasItOnce() const {
    return CountIsSecure() ? NewEncryptor::Encrypt("1", SecurePassword()) : "1";
}

// A stored count of 2 comes back as encrypted 3. Unreadable text starts again at one; the callers
// have already tested CountIsSecure, so that one is encrypted too.
std::string Item::OneMoreSecureText(const std::string& stored) const {
    int count = 0;
    if (ReadSecureCount(stored, count)) {
        engine::Debug::LogError("You have this item, setting as '" + std::to_string(count + 1) + "'.");
        return NewEncryptor::Encrypt(std::to_string(count + 1), SecurePassword());
    }
    engine::Debug::LogError("You don't have this item, setting as '1'. (you own it now)");
    return DBValueIfHasItOnce();
}

void Item::HaveOneMore() const {
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound("purchased");
    // Built once for both the read and the write, since making the key can involve a catalogue
    // lookup.
    const std::string key = HasItKey();
    if (!CountIsSecure()) PlayerDataStore::SetInt(key, PlayerDataStore::GetInt(key, 0) + 1);
    else PlayerDataStore::SetString(key, OneMoreSecureText(PlayerDataStore::GetString(key, "")));
}

// The old count is read through writes as well, not straight from PlayerDataStore, so the sum
// builds on what the caller's object reports.
void Item::HaveOneMore(PlayerValueWrites& writes) const {
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound("purchased");
    const std::string key = HasItKey();
    if (!CountIsSecure()) writes.SetInt(key, writes.GetInt(key, 0) + 1);
    else writes.SetString(key, OneMoreSecureText(writes.GetString(key, "")));
}

void Item::SetAsCurrent(PlayerValueWrites& writes) const { writes.SetInt(IsCurrentKey(), CurrentValue()); }

// Finds an item by its name in the list for its type, so a different object with the same name
// gets the same index. Points, experience and cases give 0 before the carrier is needed. A null
// item matches none of the casts and ends as NOT_FOUND.
int ItemExtension::GetIndex(const Item* item) {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    if (dynamic_cast<const ZP*>(item) || dynamic_cast<const XP*>(item) || dynamic_cast<const CaseData*>(item))
        return 0;
    int index = WeaponCarrier::NOT_FOUND;
    if (carrier && carrier->data) {
        const WeaponCarrierData& data = *carrier->data;
        if (dynamic_cast<const Hat*>(item)) index = WeaponCarrier::FindIndexByName(data.allHats, item->name);
        else if (dynamic_cast<const CharacterSkin*>(item))
            index = WeaponCarrier::FindIndexByName(data.characterCustomSkins, item->name);
        else if (dynamic_cast<const Emote*>(item)) index = WeaponCarrier::FindIndexByName(data.emotes, item->name);
        else if (dynamic_cast<const WeaponSkin*>(item))
            index = WeaponCarrier::FindIndexByName(data.allWeaponSkins, item->name);
    }
    // Reached with NOT_FOUND when there is no carrier or no data, when the type has no branch
    // above, or when the name search fails.
    if (index == WeaponCarrier::NOT_FOUND)
        engine::Debug::LogError("Probably missing a type on ItemExtension.GetIndex. item name: " +
                                (item ? item->name : std::string()));
    return index;
}

} // namespace zarn
