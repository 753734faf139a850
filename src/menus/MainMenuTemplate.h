#pragma once

namespace engine {
class World;
}

namespace zarn {

// Makes the main menu screen of the menu scene, the object "UIManager" with its
// canvas, texts, buttons, overlays, party cards and menu character.
void BuildMainMenu(engine::World& world);

} // namespace zarn
