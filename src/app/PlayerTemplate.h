#pragma once

namespace engine {
class TemplateRegistry;
}

namespace zarn {

// Registers the networked player ("Player"), the spectator camera
// ("SpectateCamera") and the phone's touch controls ("MobileControls").
void RegisterPlayerTemplates(engine::TemplateRegistry& registry);

} // namespace zarn
