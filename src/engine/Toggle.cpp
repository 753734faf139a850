/*
 * Flips or sets the switch, storing the new state before listeners hear of it.
 */
#include "engine/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (on == value) return;
    on = value;
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!on);
}

} // namespace engine
