#pragma once

namespace zarn {

// One mission asset: the rewards a claim pays. Its goal and progress are not kept.
class GameMission {
public:
    int grantZp = 0;
    int grantXp = 0;
    // A character skin (index into the catalogue's custom skins) above 0; 0 for none.
    int earnCustomCharacterSkinIndex = 0;
};

} // namespace zarn
