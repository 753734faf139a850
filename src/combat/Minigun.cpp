/*
 * Adds smoke to the base weapon's start and reload, ending it with a delayed call.
 */
#include "combat/Minigun.h"

namespace zarn {

namespace {
constexpr float kSmokeStopsBeforeEnd = 0.2f;
}

void Minigun::OnStart() {
    Weapon::OnStart();
    if (reloadSmoke) reloadSmoke->Stop();
}

void Minigun::Reload(int ammoLeft) {
    Weapon::Reload(ammoLeft);
    if (reloadSmoke) reloadSmoke->Play();
    // A reloadTime of 3 stops the smoke after 2.8.
    Invoke("DisableReloadSmoke", reloadTime - kSmokeStopsBeforeEnd, [this] { DisableReloadSmoke(); });
}

void Minigun::DisableReloadSmoke() {
    if (reloadSmoke) reloadSmoke->Stop();
}

} // namespace zarn
