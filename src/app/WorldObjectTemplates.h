#pragma once

namespace zarn {

// The templates of the world objects that react to combat: the planted bomb
// "WorldBomb" (with its explosion effect), and "ExplosiveBarrel", "Ball" and
// the networked quad bike "ATV", which maps place by name, and the bomb-defuse
// maps' plant areas "BombSite".
void RegisterWorldObjectTemplates();

inline constexpr const char* BOMB_SITE_TEMPLATE = "BombSite";

} // namespace zarn
