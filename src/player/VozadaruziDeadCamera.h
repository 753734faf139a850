#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "modes/SearchAndDestroyManager.h"
#include "rooms/NetworkManager.h"
#include "shell/ScreenTransition.h"

#include <string>

namespace services::realtime {
class Player;
}

namespace zarn {

class Shooter;

// The bomb-defuse death view. Until spectating is built it only leaves the
// player object and stays until the round machine removes it; a death before
// the fight (waiting or buying) brings the player back at once.
class VozadaruziDeadCamera : public engine::MonoBehaviour {
public:
    std::string hitTagName;
    engine::Ref<engine::GameObject> backInCanvasTemplate;

    void Init(const std::string& hitTag, engine::GameObject* backInC, services::realtime::Player* /*killerView*/,
              Shooter* /*killer*/) {
        gameObject().SetActive(true);
        transform().SetParent(nullptr);
        hitTagName = hitTag;
        backInCanvasTemplate = backInC;
        SearchAndDestroyManager* manager = SearchAndDestroyManager::Instance();
        using State = SearchAndDestroyManager::GameState;
        if (!manager || (manager->currentGameState != State::WaitingForPlayers &&
                         manager->currentGameState != State::BuyPhase))
            return;
        engine::Ref<VozadaruziDeadCamera> self = this;
        ScreenTransition::Set(true, [self] {
            if (!self) return;
            self->world().Destroy(self->gameObject());
            if (NetworkManager* net = NetworkManager::instance()) net->Respawn();
        });
    }
};

} // namespace zarn
