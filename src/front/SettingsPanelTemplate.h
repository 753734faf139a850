#pragma once

namespace engine {
class TemplateRegistry;
}

namespace zarn {

// The "SettingsPanel" template: the panel with every authored control wired to
// its handler.
void RegisterSettingsPanelTemplate(engine::TemplateRegistry& registry);

} // namespace zarn
