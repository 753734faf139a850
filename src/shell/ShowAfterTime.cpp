/*
 * Each enable hides the objects and restarts a named timer that shows them; disabling cancels it
 * first, so nothing reappears on an inactive component.
 */
#include "shell/ShowAfterTime.h"

namespace zarn {

namespace {
constexpr const char* showTimer = "ShowStuff";
} // namespace

void ShowAfterTime::OnEnable() {
    SetStuffActive(false);
    CancelInvoke(showTimer);
    Invoke(showTimer, afterTime, [this] { SetStuffActive(true); });
}

void ShowAfterTime::OnDisable() {
    CancelInvoke(showTimer);
    SetStuffActive(false);
}

void ShowAfterTime::SetStuffActive(bool active) {
    for (auto& stuff : stuffToShow)
        if (stuff) stuff->SetActive(active);
}

} // namespace zarn
