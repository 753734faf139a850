#pragma once

namespace zarn {

// One mission asset. Only the rewards a claim pays are here yet.
class GameMission {
public:
    int grantZp = 0;
    int grantXp = 0;
    // A character skin (index into the catalogue's custom skins) above 0; 0 for none.
    int earnCustomCharacterSkinIndex = 0;
};

} // namespace zarn
