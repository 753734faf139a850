/*
 * Tells whether a skin is worn by comparing model indexes, where the base class compares catalogue
 * indexes.
 */
#include "catalogue/CharacterSkin.h"

#include "data/PlayerDataStore.h"

namespace zarn {

bool CharacterSkin::IsCurrent() const { return skinIndex == PlayerDataStore::GetInt(IsCurrentKey(), 0); }

} // namespace zarn
