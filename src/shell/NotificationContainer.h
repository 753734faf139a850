#pragma once

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "services/tween/Tween.h"

#include <string>

namespace zarn {

// One notification slot of the overlay. The overlay picks the slot and owns the
// hide timer (hideIenu); a slot shown again cancels that timer and any fade
// still running, so a hide in progress never swallows the new message.
class NotificationContainer : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> messageTxt;
    engine::Ref<engine::GameObject> errorImage;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::RoutineHandle hideIenu;

    void Show(bool isError, const std::string& message);
    void Hide();

private:
    void StopTweens();

    services::tween::Tween fade;
    services::tween::Tween scale;
};

} // namespace zarn
