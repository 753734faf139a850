#pragma once

#include "combat/WorldBomb.h"
#include "modes/BuyPhaseMenu.h"
#include "modes/RoundEndNotification.h"
#include "engine/AudioSource.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/World.h"
#include "services/realtime/Value.h"
#include "services/tween/Sequence.h"
#include "services/tween/Tween.h"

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
    // The planted bomb's ends of a round. There is no round machine: the
    // round's winner and state are only noted.
    void OnBombExploaded() { EndRound("t"); }
    void OnBombDefused() {
        if (currentWorldBomb) currentWorldBomb->isDefused = true;
        EndRound("ct");
    }

    // The minimap camera would follow the local player; there is no minimap.
    void UpdateMapCameraTransform(const engine::Transform& /*player*/) {}

    void Awake() override { engine::World::CurrentStatics<Statics>().instance = this; }

    // The weapons bought this round, cleared when the player dies.
    std::vector<int> lastSelectedWeapons;
    // A player died; no alive count is kept.
    void OnPlayerDied(services::realtime::NetworkView* /*view*/) {}
    // The round's spawn point of a team (code, or -1 for the local player's): none, there being no rounds.
    engine::Transform* GetSpawnPoint(int /*teamCode*/, bool /*justSwitchedTeams*/) { return nullptr; }
    // There are no minimap markers to update.
    void RecolorTeammateMarkers() {}

    // Writes the round state to the room, where every client's round machine reads it.
    static bool SetGameState(const std::string& reasonForSet, GameState newState,
                             const services::realtime::Value::Array* extraParams = nullptr);


    // ---- The mode's HUD, sounds, buy menu and round screens (SearchAndDestroyManagerHud.cpp) ----
    // Scene references of the HUD.
    engine::Ref<BuyPhaseMenu> buyPhaseWindow;
    engine::Ref<engine::GameObject> buyMenuCanvas;
    engine::Ref<RoundEndNotification> roundEndNotification;
    bool isRequestingToOpenBuyMenu = false;
    std::string currentTimerText;
    bool checkedBackupAtMyLocationAudio = false;
    float defuseProgress = 0; // the local defuser's bar, 0 to 1
    // The banner's text and colour as last shown.
    std::string notificationText;
    engine::Color notificationColor;
    engine::Ref<engine::Text> timerTxt;
    engine::Ref<engine::Text> currentRoundTxt;
    engine::Ref<engine::Text> moneyTxt;
    // The banner: its text, the rect it scales, and its background (the second child of the text's parent).
    engine::Ref<engine::Text> notificationTxt;
    engine::Ref<engine::Transform> notificationRectTransform;
    services::tween::Sequence notificationSequence;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::Ref<engine::Image>> aliveTerrorImages;
    std::vector<engine::Ref<engine::Image>> aliveCounterTerrorImages;
    engine::Ref<engine::Image> defusingImage;
    engine::Ref<engine::Text> defusingTxt;

    // The layer of the buy areas' colliders.
    static constexpr const char* BUY_AREA_LAYER = "BuyArea";

    // The banner with its text on a background of colour c.
    void ShowNotification(const std::string& text, engine::Color c);
    // Mode sound soundIndex, at once when delay <= 0.01 s, else after delay seconds.
    static void PlaySound(int soundIndex, float delay);
    void InstancePlaySound(int soundIndex);
    // Redraws the alive icons; -1 for a count: count the living player objects.
    void UpdateAlivePlayerImages(int kownTCount, int kownCTCount, int excludeActorNumber = -1);
    // The buy look (true) or the action look, reached over inSeconds.
    void SetSaturation(bool isBuy, float inSeconds);
    void OnBombDefuseUpdate(bool isMine, float valueSoFar, float defuseTime);
    void OnStopDefuse();
    void HideDefuseBar();
    bool IsBuyMenuOpen() const;
    void TryCloseBuyMenu();
    // Opens the buy menu on its base page.
    void OpenBuyMenu();
    static void RequestToOpenBuyMenu();
    // Each frame: timers, the money text, a pending request to open the buy menu.
    // Runs once a frame however often it is called.
    void UpdateHud();
    // The HUD money line, "${0:n0}" of the money.
    void RefreshMoneyText();
    static std::string MoneyText(int amount);
    // The round time and round number as the room has them, for the HUD.
    double HudRoundTime() const;
    int HudCurrentRound() const;

private:
    void HudBuyCheck();
    bool BuyKeyPressed() const;
    int hudLastFrame = -1;
    GameState hudStateSeen = GameState::WaitingForPlayers;
    float hudRoundEndSeenAt = 0;
    services::tween::Tween saturationTween;

public:
    // ---- end of the HUD ----

private:
    void EndRound(const char* winner) {
        currentGameState = GameState::RoundEnd;
        lastWinningTeam = winner;
    }
};

} // namespace zarn
