#pragma once

#include "engine/Sprite.h"
#include "engine/World.h"

#include <map>
#include <memory>
#include <string>

namespace zarn {

// Rating ranks. There is no rank ladder: no rating has a rank, and a rank has
// no name. The badge atlas is kept per client so scenes can author it.
class RankManager {
public:
    struct RankInfo {
        int currentRank = -1;
    };
    using SpriteAtlas = std::map<std::string, std::shared_ptr<engine::Sprite>>;

    static RankInfo GetRank(int /*elo*/) { return {}; }
    static std::string RankIndexToName(int /*index*/) { return ""; }
    static SpriteAtlas& rankAtlas() { return engine::World::CurrentStatics<SpriteAtlas>(); }
    // The badge of a rank by name; none for a name the atlas lacks.
    static std::shared_ptr<engine::Sprite> GetSprite(const std::string& name) {
        auto it = rankAtlas().find(name);
        return it == rankAtlas().end() ? nullptr : it->second;
    }
};

} // namespace zarn
