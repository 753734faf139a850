#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace zarn {

// The bomb-defuse mode manager; it exists only in a bomb-defuse match. Only its
// presence and round state are here yet.
class SearchAndDestroyManager : public engine::MonoBehaviour {
public:
    enum class GameState {
        WaitingForPlayers = 0,
        BuyPhase = 1,
        ActionPhase = 2,
        BombPlanted = 3,
        RoundEnd = 4,
        GameOver = 5
    };

    GameState currentGameState = GameState::WaitingForPlayers;

    struct Statics {
        engine::Ref<SearchAndDestroyManager> instance;
    };
    static SearchAndDestroyManager* Instance() { return engine::World::Require().Statics<Statics>().instance.get(); }

    void Awake() override { engine::World::Require().Statics<Statics>().instance = this; }
};

} // namespace zarn
