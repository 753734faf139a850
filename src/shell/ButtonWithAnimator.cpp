/*
 * Each enable starts a delayed reset of the animator; an object without one is left alone.
 */
#include "shell/ButtonWithAnimator.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"

namespace zarn {

void ButtonWithAnimator::OnEnable() { StartCoroutine(IenuResetAnimator()); }

engine::Routine ButtonWithAnimator::IenuResetAnimator() {
    co_await engine::WaitForSeconds{1};
    auto* animator = GetComponent<engine::Animator>();
    if (!animator) co_return;
    // A trigger stays set until a transition uses it, so leftovers are cleared before Normal is
    // set.
    for (const char* trigger : {"Normal", "Pressed", "Selected", "Disabled", "Highlighted"})
        animator->ResetTrigger(trigger);
    animator->SetTrigger("Normal");
    animator->SetEnabled(false);
    animator->SetEnabled(true);
}

} // namespace zarn
