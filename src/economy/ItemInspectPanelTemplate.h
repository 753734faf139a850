#pragma once

namespace engine {
class TemplateRegistry;
}

namespace zarn {

// The "ItemInspectPanel" template: the inspection's texts and buttons, the
// preview camera with its picture, and the preview stages on render layer 14,
// each turnable by drag.
void RegisterItemInspectPanelTemplate(engine::TemplateRegistry& registry);

} // namespace zarn
