/*
 * Animates one message slot in and out with a fade tween and a scale tween. Show and Hide both
 * stop the running tweens first, so the two directions never work against each other on the same
 * alpha and scale.
 */
#include "shell/NotificationContainer.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "services/tween/Tweens.h"
#include "shell/AudioManager.h"

namespace zarn {

using services::tween::Tweens;

void NotificationContainer::StopTweens() {
    fade.Kill();
    scale.Kill();
}

void NotificationContainer::Show(bool isError, const std::string& message) {
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(isError ? "error-message" : "natural-message");
    StopTweens();
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    if (group) {
        group->alpha = 0;
        fade = Tweens::Float(0, 1, 0.5f, [group](float a) {
                   if (group) group->alpha = a;
               }).SetTarget(*this);
    }
    // Starts at a tenth of full size and grows to 1 in 0.4 seconds, while the fade takes 0.5.
    transform().SetLocalScale(engine::Vector3::one() * 0.1f);
    scale = Tweens::Scale(transform(), 1, 0.4f);
    if (errorImage) errorImage->SetActive(isError);
    // Leaves the slot active even if an earlier Hide had already deactivated it.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
    if (hideIenu) world().routines().Stop(hideIenu);
    hideIenu = {};
    if (messageTxt) messageTxt->text = message;
}

void NotificationContainer::Hide() {
    StopTweens();
    scale = Tweens::Scale(transform(), 0, 0.2f);
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    // Fading from the current alpha avoids a jump when Hide interrupts a fade-in. Without a group
    // the tween still runs, since its completion deactivates the object.
    float from = group ? group->alpha : 1;
    fade = Tweens::Float(from, 0, 0.3f,
                         [group](float a) {
                             if (group) group->alpha = a;
                         })
               .SetTarget(*this)
               .OnComplete([this] { gameObject().SetActive(false); });
}

} // namespace zarn
