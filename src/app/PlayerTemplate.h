#pragma once

namespace engine {
class TemplateRegistry;
}

namespace zarn {

// Registers the networked player ("Player"), the spectator camera
// ("SpectateCamera"), the phone's touch controls ("MobileControls"), and the
// projectiles and effects of shots and throws.
void RegisterPlayerTemplates(engine::TemplateRegistry& registry);

} // namespace zarn
