#pragma once

#include "combat/Shooter.h"
#include "engine/MonoBehaviour.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"

namespace zarn {

// The gun game's top bar, made under the match clock in gun-game matches. It
// has no rows: a refresh draws nothing.
class GunGameTopPanel : public engine::MonoBehaviour {
public:
    static constexpr const char* TEMPLATE_NAME = "GunGameTopPanel";
    static constexpr const char* WEAPON_KEY = "currentWepIndex";

    void Refresh() {}

    // Publishes the local player's rung; skipped while leaving the room.
    static void OnGunChanged() {
        services::realtime::RealtimeClient& rooms = services::realtime::RealtimeClient::Current();
        services::realtime::Player* me = rooms.LocalPlayer();
        if (me && rooms.CurrentRoom()) me->SetCustomProperties({{WEAPON_KEY, Shooter::currentGunGameWeaponIndex()}});
    }
};

} // namespace zarn
