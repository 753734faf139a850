#pragma once

namespace engine {
class World;
}

namespace zarn {

// Makes the menu scene's objects: the player data, the overlay, the sound table,
// the channel and ads components. This is the scene's authored content.
void BuildLobby(engine::World& world);

} // namespace zarn
