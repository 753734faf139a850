#pragma once

#include "catalogue/GameMode.h"
#include "services/content/ParseResult.h"

#include <filesystem>
#include <vector>

namespace zarn {

/*
  Reads the game modes from their JSON file (content/modes.json for the game):
    {"modes": [mode]}
  in the order the mode lists show them. A mode states every field of
  GameMode under the field's own name, except that "sprite" is the picture's
  sprite name and "weaponList" the gun game's ladder as catalogue weapon names;
  its "name" is the mode's display name. Ids are unique, forced maps are
  match scenes (build index 1 or more), and the list is never empty, since the
  random choice falls back to its first mode. The first fault found is the
  error, naming the file and the field.
*/
class GameModeCatalogue {
public:
    static constexpr const char* FILE_NAME = "modes.json";

    static services::content::ParseResult<std::vector<GameModePtr>> Load(const std::filesystem::path& file);
    static services::content::ParseResult<std::vector<GameModePtr>> LoadDefault();
};

} // namespace zarn
