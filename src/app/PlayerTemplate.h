#pragma once

namespace engine {
class TemplateRegistry;
}

namespace zarn {

// Registers the networked player ("Player"), the spectator camera
// ("SpectateCamera"), the phone's touch controls ("MobileControls") and the
// thrown grenade ("WorldGrenade").
void RegisterPlayerTemplates(engine::TemplateRegistry& registry);

} // namespace zarn
