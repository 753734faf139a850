#pragma once

#include "engine/Event.h"
#include "engine/MonoBehaviour.h"
#include "engine/PointerHandler.h"

namespace zarn {

// Relays only pointer enter and exit, so presses and drags pass through to the
// controls around it.
class UnbrokenEventTrigger : public engine::MonoBehaviour, public engine::PointerHandler {
public:
    engine::Event<const engine::PointerEventData&> onEnter;
    engine::Event<const engine::PointerEventData&> onExit;

    void OnPointerEnter(const engine::PointerEventData& eventData) override;
    void OnPointerExit(const engine::PointerEventData& eventData) override;
};

} // namespace zarn
