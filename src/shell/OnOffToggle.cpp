/*
 * Subscribes to the toggle on its own object and redraws background and handle whenever the value
 * changes. Missing images are skipped.
 */
#include "shell/OnOffToggle.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

#include <cmath>

namespace zarn {

void OnOffToggle::Start() {
    toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    // Must come before Add, or it would remove this component's own listener too.
    if (removeAllListeners) toggle->onValueChanged.Clear();
    engine::Ref<OnOffToggle> self(this);
    toggle->onValueChanged.Add([self](bool isOn) {
        if (self) self->OnClicked(isOn);
    });
    // Draws the starting state, which no change event has announced.
    OnClicked(toggle->isOn());
}

void OnOffToggle::OnClicked(bool isOn) {
    if (toggle)
        if (auto* background = toggle->GetComponent<engine::Image>())
            background->sprite = isOn ? onBackgroundSprite : offBackgroundSprite;
    if (!handleImage) return;
    if (auto* handle = handleImage->GetComponent<engine::RectTransform>()) {
        // Working from the absolute value makes repeated calls harmless: -20 gives 20 when on and
        // -20 when off.
        float x = std::fabs(handle->anchoredPosition.x);
        handle->anchoredPosition.x = isOn ? x : -x;
    }
    handleImage->sprite = isOn ? onHandleSprite : offHandleSprite;
}

} // namespace zarn
