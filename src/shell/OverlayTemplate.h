#pragma once

namespace engine {
class TemplateRegistry;
}

namespace zarn {

// Registers the overlay ("AlltimeUIManager": its canvas, dialog, notification
// slots, loading panel and coin target) and its flying coin ("AttractedCoin").
void RegisterOverlayTemplate(engine::TemplateRegistry& registry);

} // namespace zarn
