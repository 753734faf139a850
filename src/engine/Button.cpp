/*
 * Turns a pointer click into onClick, ignoring the event's data.
 */
#include "engine/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

} // namespace engine
