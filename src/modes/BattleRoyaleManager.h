#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/World.h"

#include <string>

namespace services::realtime {
class NetworkView;
}

namespace zarn {

// The battle-royale mode manager; it exists only in a battle-royale match. It
// keeps the round state that others set and runs no round itself.
class BattleRoyaleManager : public engine::MonoBehaviour {
public:
    enum class GameState { WaitingForPlayers = 0, GameRunning = 1, GameOver = 2 };

    GameState currentGameState = GameState::WaitingForPlayers;
    // The local player's kills this match.
    int totalKills = 0;
    // The tip line at the bottom of the screen; the HUD does not show it, so it is only kept.
    void ShowTip(const std::string& tip) { shownTip = tip; }
    void HideTip() { shownTip.clear(); }
    const std::string& GetCurrentShownTip() const { return shownTip; }
    // Where a death camera with nothing to watch stands (scene data).
    engine::Ref<engine::Transform> cameraFallbackOrierntation;

    struct Statics {
        engine::Ref<BattleRoyaleManager> instance;
    };
    static BattleRoyaleManager* Instance() { return engine::World::CurrentStatics<Statics>().instance.get(); }

    // The minimap camera would follow the local player; there is no minimap.
    void UpdateMapCameraTransform(const engine::Transform& /*player*/) {}

    void Awake() override { engine::World::CurrentStatics<Statics>().instance = this; }

    // A player died; no alive count is kept.
    void OnPlayerDied(services::realtime::NetworkView* /*view*/) {}

    // A battle-royale manager exists and its game is running.
    static bool GameIsRunning() {
        BattleRoyaleManager* manager = Instance();
        return manager && manager->currentGameState == GameState::GameRunning;
    }

private:
    std::string shownTip;
};

} // namespace zarn
