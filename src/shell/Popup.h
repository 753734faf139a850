#pragma once

#include "engine/CanvasGroup.h"
#include "engine/MonoBehaviour.h"
#include "engine/RectTransform.h"
#include "engine/Vector2.h"
#include "services/tween/Tween.h"

#include <functional>

namespace zarn {

// Base of every panel: an animated show that brings the panel to the front of its
// canvas, and an animated close that ends with the panel's object deactivated.
// There is no panel stack. Show and Close are both refused while closing.
// A subclass that overrides one Show or Close adds `using Popup::Show;` (or
// Close) to keep the other forms.
class Popup : public engine::MonoBehaviour {
public:
    bool animateScale = true;
    float durationStart = 0.1f;
    float durationEnd = 0.15f;
    engine::Vector2 startFrom{0, -90};
    engine::Vector2 startTo{0, 0};
    engine::Vector2 endTo{0, -150};
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::RectTransform> rectTransform;
    bool isClosing = false;
    std::function<void()> onShow;

    virtual void Show();
    void Show(std::function<void()> then);
    virtual void Close(std::function<void()> onfinish);
    void Close() { Close(nullptr); }

    // A show that a close in progress does not refuse: the close is dropped
    // (its onfinish is not called) and the panel shows again.
    void ShowInterruptingClose(std::function<void()> then);

private:
    static bool AnimationsOn();
    void StopAnimation();
    void SetAlpha(float a);
    void SetPosition(engine::Vector2 p);

    services::tween::Tween move;
    services::tween::Tween fade;
};

} // namespace zarn
