#pragma once

namespace engine {
class World;
}

namespace zarn {

// What every packaged map scene carries before its bundle fills in the map:
// the overlay and the match controller.
void BuildMatchScene(engine::World& world);

} // namespace zarn
