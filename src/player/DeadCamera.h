#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "player/PlatformDetector.h"
#include "rooms/GameMode.h"
#include "rooms/NetworkManager.h"
#include "shell/ScreenTransition.h"

#include <string>

namespace services::realtime {
class Player;
}

namespace zarn {

class Shooter;

// The camera shown after the local player died. Until the death view is built
// it only leaves the player object, waits out the countdown (3 s on touch
// devices, 5 s elsewhere, ending when 1 s is left; at once in parkour) and
// brings the player back. The death screen template is kept, not shown.
class DeadCamera : public engine::MonoBehaviour {
public:

    bool respawned = false;
    std::string hitTagName;
    engine::Ref<engine::GameObject> backInCanvasTemplate;

    void Init(const std::string& hitTag, engine::GameObject* backInC, services::realtime::Player* /*killerView*/,
              Shooter* /*killer*/) {
        gameObject().SetActive(true);
        transform().SetParent(nullptr);
        hitTagName = hitTag;
        backInCanvasTemplate = backInC;
        respawned = false;
        const GameModePtr& mode = NetworkManager::currentGameMode();
        if (mode && mode->id == GameMode::PARKOUR_ID) {
            RespawnNow();
            return;
        }
        countdown = StartCoroutine(IenuRespawn());
    }

private:
    engine::Routine IenuRespawn() {
        float t = PlatformDetector::isMobile() ? 3.0f : 5.0f;
        while (t > 1) {
            t -= world().time().deltaTime;
            co_await engine::NextFrame{};
        }
        RespawnNow();
    }

    void RespawnNow() {
        if (respawned) return;
        respawned = true;
        if (countdown) StopCoroutine(countdown);
        engine::Ref<DeadCamera> self = this;
        ScreenTransition::Set(true, [self] {
            if (!self) return;
            self->world().Destroy(self->gameObject());
            if (NetworkManager* net = NetworkManager::instance()) net->Respawn();
        });
    }

    engine::RoutineHandle countdown;
};

} // namespace zarn
