#pragma once

namespace engine {
class TemplateRegistry;
}

namespace zarn {

// The "CasePanel" template: the crate screen with its contents rows, a reel of
// tiles that scrolls past a pointer, the open and close buttons, its texts, its
// four sounds and the place of the crate's model; and "Crate", the model the
// crates name.
void RegisterCasePanelTemplate(engine::TemplateRegistry& registry);

} // namespace zarn
