#pragma once

#include "engine/Event.h"
#include "engine/Selectable.h"

namespace engine {

// A value between minValue and maxValue, whole when wholeNumbers is set. The
// value always reads inside the current range.
class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const { return Fit(current); }
    // Clamps (and rounds) the value; onValueChanged fires when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { current = Fit(v); }

private:
    float Fit(float v) const;
    float current = 0;
};

} // namespace engine
