#pragma once

#include "combat/WorldBomb.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/World.h"
#include "services/realtime/Value.h"

#include <string>
#include <vector>

namespace services::realtime {
class NetworkView;
}

namespace zarn {

// The bomb-defuse mode manager; it exists only in a bomb-defuse match. It keeps
// the round state that others set and runs no round itself.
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
    // The planted bomb while there is one; the team code text that won the last round.
    engine::Ref<WorldBomb> currentWorldBomb;
    std::string lastWinningTeam;
    // The overlay a flash grenade whitens.
    engine::Ref<engine::Image> flashImg;
    // Where a death camera with nothing to watch stands (scene data).
    engine::Ref<engine::Transform> cameraFallbackOrierntation;
    // The planted bomb's spectating point, empty while no bomb is planted, and
    // where the last bomb was seen (zero: never); the planted bomb keeps both.
    engine::Ref<engine::Transform> currentWorldBombSpectateOn;
    engine::Vector3 lastKnownWorldBombPosition;

    struct Statics {
        engine::Ref<SearchAndDestroyManager> instance;
        int money = 0;
    };
    static SearchAndDestroyManager* Instance() { return engine::World::CurrentStatics<Statics>().instance.get(); }
    // The local player's round money; the round economy decides its bounds.
    static int Money() { return engine::World::CurrentStatics<Statics>().money; }
    static void SetMoney(int value) { engine::World::CurrentStatics<Statics>().money = value; }
    // A defuse stopped; there is no round machine to react.
    void OnStopDefuse() {}
    // The planted bomb's ends of a round and its defuse progress. There is no
    // round machine: the round's winner and state are only noted.
    void OnBombExploaded() { EndRound("t"); }
    void OnBombDefused() {
        if (currentWorldBomb) currentWorldBomb->isDefused = true;
        EndRound("ct");
    }
    void OnBombDefuseUpdate(bool isMine, float valueSoFar, float defuseTime) {
        if (isMine) defuseProgress = defuseTime > 0 ? valueSoFar / defuseTime : 0;
    }
    float defuseProgress = 0; // the local defuser's bar, 0 to 1
    // An announcer line of the mode, by its index, now or after `delay` seconds;
    // the mode's sounds are not authored, so the request is only noted.
    static void PlaySound(int soundIndex, float delay) {
        if (SearchAndDestroyManager* manager = Instance()) manager->announcerRequests.push_back({soundIndex, delay});
    }
    struct AnnouncerRequest {
        int soundIndex;
        float delay;
    };
    std::vector<AnnouncerRequest> announcerRequests;

    // The minimap camera would follow the local player; there is no minimap.
    void UpdateMapCameraTransform(const engine::Transform& /*player*/) {}

    void Awake() override { engine::World::CurrentStatics<Statics>().instance = this; }

    // The buy menu's canvas. A request to open it is only recorded; nothing answers it.
    engine::Ref<engine::GameObject> buyMenuCanvas;
    bool requestToOpenBuyMenu = false;
    bool IsBuyMenuOpen() const { return buyMenuCanvas && buyMenuCanvas->activeSelf(); }
    void TryCloseBuyMenu() {
        if (IsBuyMenuOpen()) buyMenuCanvas->SetActive(false);
    }
    // The weapons bought this round, cleared when the player dies.
    std::vector<int> lastSelectedWeapons;
    // A player died; no alive count is kept.
    void OnPlayerDied(services::realtime::NetworkView* /*view*/) {}
    // The round's spawn point of a team (code, or -1 for the local player's): none, there being no rounds.
    engine::Transform* GetSpawnPoint(int /*teamCode*/, bool /*justSwitchedTeams*/) { return nullptr; }
    // There are no minimap markers or alive icons to update.
    void RecolorTeammateMarkers() {}
    void UpdateAliveIcons(int /*a*/, int /*b*/, int /*c*/) {}

    // The mode's notification line; it is only kept until the round HUD shows it.
    std::string notificationText;
    engine::Color notificationColor;
    void ShowNotification(const std::string& text, engine::Color c) {
        notificationText = text;
        notificationColor = c;
    }
    // Writes the round state to the room, where every client's round machine reads it.
    static bool SetGameState(const std::string& reasonForSet, GameState newState,
                             const services::realtime::Value::Array* extraParams = nullptr);

    // Asks the manager to open the buy menu at its next update.
    static void RequestToOpenBuyMenu() {
        if (SearchAndDestroyManager* manager = Instance()) manager->requestToOpenBuyMenu = true;
    }

private:
    void EndRound(const char* winner) {
        currentGameState = GameState::RoundEnd;
        lastWinningTeam = winner;
    }
};

} // namespace zarn
