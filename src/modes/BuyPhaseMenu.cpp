/*
 * Fills in the round and side captions, then grows the window from nothing and queues a delayed
 * fold that flattens it.
 */
#include "modes/BuyPhaseMenu.h"

#include "engine/Format.h"
#include "engine/GameObject.h"
#include "services/tween/Tweens.h"

namespace zarn {

void BuyPhaseMenu::Init(int round, bool isTerror) {
    using services::tween::Ease;
    using services::tween::Tweens;
    if (teamTxt) teamTxt->text = isTerror ? "Terrorists" : "Counter-Terrorists";
    if (roundTxt) roundTxt->text = engine::Format("Round {0}", {round});
    gameObject().SetActive(true);
    // Drops tweens left from an earlier Init, whose delayed fold could otherwise flatten the new
    // window.
    Tweens::Kill(transform());
    transform().SetLocalScale(engine::Vector3::zero());
    Tweens::Scale(transform(), 1.0f, 0.5f).SetEase(Ease::OutCubic);
    Tweens::Scale(transform(), engine::Vector3{0.5f, 0, 1}, 0.9f).SetEase(Ease::InOutQuint).SetDelay(10.5f);
}

} // namespace zarn
