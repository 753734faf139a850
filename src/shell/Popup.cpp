/*
 * Opens and closes a panel with two tweens, one moving the rect and one fading the canvas group,
 * or jumps to the end values when the uiAnimations preference is not 1. The fade carries the
 * completion work, so that work also runs for a panel without a rect. isClosing is set while an
 * animated close runs and is cleared by that fade's completion or by ShowInterruptingClose.
 */
#include "shell/Popup.h"

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "services/tween/Tweens.h"

namespace zarn {

using services::tween::Ease;
using services::tween::Tweens;

bool Popup::AnimationsOn() { return engine::PlayerPrefs::Current().GetInt("uiAnimations", 1) == 1; }

void Popup::SetAlpha(float a) {
    if (canvasGroup) canvasGroup->alpha = a;
}

void Popup::SetPosition(engine::Vector2 p) {
    if (rectTransform) rectTransform->anchoredPosition = p;
}

void Popup::StopAnimation() {
    // A new animation replaces the running one, so two never fight over the panel.
    move.Kill();
    fade.Kill();
}

// The callback stays stored, so it runs again after later plain shows until another one replaces
// it.
void Popup::Show(std::function<void()> then) {
    onShow = std::move(then);
    Show();
}

void Popup::Show() {
    bool animate = AnimationsOn();
    if (isClosing) return;
    StopAnimation();
    // Switching off and on makes the enable handlers run again even when the panel was already
    // showing.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    if (!animate) {
        SetAlpha(1);
        SetPosition(startTo);
        if (onShow) onShow();
        return;
    }
    SetAlpha(0);
    SetPosition(startFrom);
    if (rectTransform) {
        engine::Ref<engine::RectTransform> rt = rectTransform;
        move = Tweens::To([rt] { return rt->anchoredPosition; }, [rt](engine::Vector2 v) { rt->anchoredPosition = v; },
                          startTo, durationStart)
                   .SetEase(Ease::OutCirc)
                   .SetTarget(*rt);
    }
    fade = Tweens::Float(0, 1, durationStart, [this](float a) { SetAlpha(a); })
               .SetTarget(*this)
               .OnComplete([this] {
                   if (onShow) onShow();
               });
}

void Popup::Close(std::function<void()> onfinish) {
    if (isClosing) return;
    bool animate = AnimationsOn();
    StopAnimation();
    if (!animate) {
        SetAlpha(0);
        SetPosition(endTo);
        isClosing = false;
        // The callback runs while the panel is still active; deactivation comes last, as in the
        // animated path.
        if (onfinish) onfinish();
        gameObject().SetActive(false);
        return;
    }
    SetAlpha(1);
    SetPosition(startTo);
    if (rectTransform) {
        engine::Ref<engine::RectTransform> rt = rectTransform;
        move = Tweens::To([rt] { return rt->anchoredPosition; }, [rt](engine::Vector2 v) { rt->anchoredPosition = v; },
                          endTo, durationEnd)
                   .SetEase(Ease::InOutQuint)
                   .SetTarget(*rt);
    }
    isClosing = true;
    fade = Tweens::Float(1, 0, durationEnd, [this](float a) { SetAlpha(a); })
               .SetTarget(*this)
               .OnComplete([this, onfinish = std::move(onfinish)] {
                   isClosing = false;
                   if (onfinish) onfinish();
                   gameObject().SetActive(false);
               });
}

void Popup::ShowInterruptingClose(std::function<void()> then) {
    if (isClosing) {
        // Killing the fade also drops the deactivation waiting in its completion. That completion
        // would have cleared isClosing, so it is cleared by hand here, or Show would refuse.
        StopAnimation();
        isClosing = false;
    }
    Show(std::move(then));
}

} // namespace zarn
