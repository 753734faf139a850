#pragma once

namespace engine {
class TemplateRegistry;
}

namespace zarn {

// The "HostPanel" and "GameModeSelectPanel" templates: the hosting panel and the
// quick-play mode picker with their authored controls wired to their handlers.
void RegisterHostPanelTemplates(engine::TemplateRegistry& registry);

} // namespace zarn
