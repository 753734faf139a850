/*
 * Hands pointer enter and exit to their events at once, passing the data on unchanged.
 */
#include "shell/UnbrokenEventTrigger.h"

namespace zarn {

void UnbrokenEventTrigger::OnPointerEnter(const engine::PointerEventData& eventData) { onEnter.Invoke(eventData); }

void UnbrokenEventTrigger::OnPointerExit(const engine::PointerEventData& eventData) { onExit.Invoke(eventData); }

} // namespace zarn
