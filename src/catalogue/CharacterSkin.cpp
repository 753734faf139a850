#include "catalogue/CharacterSkin.h"

#include "data/PlayerDataStore.h"

namespace zarn {

void CharacterSkin::SetAsCurrent() const { PlayerDataStore::SetInt(IsCurrentKey(), skinIndex); }

bool CharacterSkin::IsCurrent() const { return skinIndex == PlayerDataStore::GetInt(IsCurrentKey(), 0); }

} // namespace zarn
