#pragma once

namespace engine {
class World;
}

namespace zarn {

// The services every scene carries, the menu and each map alike, each scene its
// own: the pointer lock, key bindings, graphics preset and texture loader, the
// sound table, the screen wipe, the channel and ads, analytics and the level
// curve. Their state that outlives a scene is static; the components only set it.
void AddSceneSingletons(engine::World& world);

} // namespace zarn
