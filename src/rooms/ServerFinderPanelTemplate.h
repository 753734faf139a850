#pragma once

namespace engine {
class TemplateRegistry;
}

namespace zarn {

// The "ServerFinderPanel" template: the room browser with its four region rows,
// the map and mode dropdowns, the rooms holder and its pool of room rows.
void RegisterServerFinderTemplate(engine::TemplateRegistry& registry);

} // namespace zarn
