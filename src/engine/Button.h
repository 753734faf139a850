#pragma once

#include "engine/Event.h"
#include "engine/Selectable.h"

namespace engine {

// A push button: a click raises onClick while it is active and interactable.
class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
};

} // namespace engine
