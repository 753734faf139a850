#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "modes/BattleRoyaleManager.h"
#include "rooms/NetworkManager.h"
#include "shell/ScreenTransition.h"

#include <string>

namespace services::realtime {
class Player;
}

namespace zarn {

class Shooter;

// The battle-royale death view. Until spectating is built it only leaves the
// player object and stays put; before the round has started the player comes
// back at once.
class BattleRoyaleDeadCamera : public engine::MonoBehaviour {
public:
    std::string hitTagName;
    engine::Ref<engine::GameObject> backInCanvasTemplate;

    void Init(const std::string& hitTag, engine::GameObject* backInC, services::realtime::Player* /*killerPlayer*/,
              Shooter* /*killer*/) {
        gameObject().SetActive(true);
        transform().SetParent(nullptr);
        hitTagName = hitTag;
        backInCanvasTemplate = backInC;
        BattleRoyaleManager* manager = BattleRoyaleManager::Instance();
        if (!manager || manager->currentGameState != BattleRoyaleManager::GameState::WaitingForPlayers) return;
        engine::Ref<BattleRoyaleDeadCamera> self = this;
        ScreenTransition::Set(true, [self] {
            if (!self) return;
            self->world().Destroy(self->gameObject());
            if (NetworkManager* net = NetworkManager::instance()) net->Respawn();
        });
    }
};

} // namespace zarn
