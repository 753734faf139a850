#pragma once

#include "catalogue/GameMode.h"
#include "engine/AnimationCurve.h"
#include "services/content/ParseResult.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {
class World;
}

namespace zarn {

struct WeaponCarrierData;

// The shipped catalogue and game modes, read from content/ once per client
// and handed to each scene that carries them. A file that does not load is a
// logged error naming the file and field, and the client goes on without it.
class AuthoredContent {
public:
    static std::shared_ptr<WeaponCarrierData> Catalogue(engine::World& world);
    static const std::vector<GameModePtr>& Modes(engine::World& world);
    // The level curve; without one every player is level 1.
    static const engine::AnimationCurve& LevelCurve(engine::World& world);

    /*
      content/levels.json: {"levelCurve": [total, ...]}, entry i the experience
      total at which level i + 1 is left, so key times are the levels 1, 2, ...
      Each total is at least one above the one before, since a level that asks
      nothing more would stop the climb there.
    */
    static constexpr const char* LEVELS_FILE = "levels.json";
    static services::content::ParseResult<engine::AnimationCurve> LoadLevelCurve(const std::filesystem::path& file);

private:
    struct Loaded;
    static Loaded& For(engine::World& world);
};

} // namespace zarn
