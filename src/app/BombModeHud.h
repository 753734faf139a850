#pragma once

namespace engine {
class World;
}

namespace zarn {

class SearchAndDestroyManager;

// The bomb-defuse mode's screens in the match scene: HUD lines, banner, alive
// icons, defuse bar, buy menu, round window, round-end banner, colour volume
// and the buy areas around the map's spawn points.
void BuildBombModeHud(engine::World& world, SearchAndDestroyManager& manager);

} // namespace zarn
