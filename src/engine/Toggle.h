#pragma once

#include "engine/Event.h"
#include "engine/Selectable.h"

namespace engine {

// An on/off switch. A click flips it; onValueChanged reports real changes only.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return on; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { on = value; }

    void OnPointerClick(const PointerEventData& eventData) override;

private:
    bool on = false;
};

} // namespace engine
