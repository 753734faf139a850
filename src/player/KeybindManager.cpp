#include "player/KeybindManager.h"

#include "editor/MapBuilder.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/ChickenController.h"
#include "modes/LeaderboardManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/CursorController.h"
#include "rooms/CurrentRoom.h"
#include "rooms/HostPanel.h"
#include "services/console/ConsoleWindow.h"
#include "shell/AlltimeUIManager.h"

#include <cmath>
#include <memory>
#include <string>

namespace zarn {

namespace {

constexpr int kMenuSceneIndex = 0;
constexpr float kMouseMoveThreshold = 0.1f;
constexpr float kKickFadeSeconds = 0.2f;

bool AnyInputThisFrame() {
    const engine::Input& input = engine::Input::Current();
    return input.anyKey() || input.anyKeyDown || input.mouseScrollDelta.y != 0 ||
           std::abs(input.GetAxis("Mouse X")) > kMouseMoveThreshold ||
           std::abs(input.GetAxis("Mouse Y")) > kMouseMoveThreshold || input.GetMouseButton(2) ||
           input.touchCount > 0;
}

// Waiting rooms fill slowly; nobody is kicked while a mode waits for players.
bool ModeWaitsForPlayers() {
    auto* bomb = SearchAndDestroyManager::Instance();
    auto* royale = BattleRoyaleManager::Instance();
    return (bomb && bomb->currentGameState == SearchAndDestroyManager::GameState::WaitingForPlayers) ||
           (royale && royale->currentGameState == BattleRoyaleManager::GameState::WaitingForPlayers);
}

void OfferRejoin(const std::string& roomName) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->Dialog(
            "AFK Timeout", "Kicked: AFK Timeout. Join Back?", [roomName] { HostPanel::JoinCustomRoom(roomName); },
            [] {});
}

// A load takes effect next frame and takes the match scene's overlay with it,
// so the question waits for the menu scene's overlay.
void GoToMenuAndOfferRejoin(const std::string& roomName) {
    auto& scenes = engine::SceneManager::Current();
    if (!scenes.LoadScene(kMenuSceneIndex)) {
        OfferRejoin(roomName);
        return;
    }
    auto subscription = std::make_shared<engine::Event<const engine::Scene&>::Id>();
    *subscription = scenes.sceneLoaded.Add([roomName, subscription](const engine::Scene&) {
        engine::SceneManager::Current().sceneLoaded.Remove(*subscription);
        OfferRejoin(roomName);
    });
}

} // namespace

void KeybindManager::Update() {
    TrackIdleTime();
    if (waitingForKey) CaptureKey();
}

void KeybindManager::TrackIdleTime() {
    const float now = engine::Time::Current().time;
    if (AnyInputThisFrame()) lastInputTime = now;
    if (now - lastInputTime <= kIdleKickSeconds || !CurrentRoom::InRoom() || CurrentRoom::CurrentRoomIsParty()) return;
    // Either way the idle time starts again: a kick takes the client out of the room.
    lastInputTime = now;
    if (!MapBuilder::isPlaytestingRn() && !ModeWaitsForPlayers()) KickForIdling();
}

void KeybindManager::KickForIdling() {
    std::string roomName = CurrentRoom::Name();
    engine::World& world = engine::World::Require();
    world.time().timeScale = 1;
    for (auto* chicken : world.FindObjectsOfType<ChickenController>()) world.Destroy(chicken->gameObject());
    CurrentRoom::LeaveTeam();
    if (LeaderboardManager* leaderboard = LeaderboardManager::Instance()) leaderboard->ResetStats(true);
    CursorController::LockCursor(false);

    AlltimeUIManager* ui = AlltimeUIManager::instance();
    if (!ui) {
        CurrentRoom::LeaveRoom(true);
        GoToMenuAndOfferRejoin(roomName);
        return;
    }
    // The room is left once the message is shown: back on the master server the
    // connection ends every loading transition, and a quick reconnect would
    // take the message away in the frame it appeared.
    ui->SetLoadingTransition(
        "AFK. Disconnecting...", true,
        [roomName] {
            CurrentRoom::LeaveRoom(true);
            GoToMenuAndOfferRejoin(roomName);
        },
        kKickFadeSeconds);
}

void KeybindManager::CaptureKey() {
    const engine::Input& input = engine::Input::Current();
    // Escape cannot be bound: it always cancels, even with another key.
    if (input.GetKeyDown(engine::KeyCode::Escape)) {
        waitingForKey = false;
        if (waitingForKeyPanel) waitingForKeyPanel->SetActive(false);
        return;
    }
    for (int code = 1; code <= static_cast<int>(engine::KeyCode::Mouse6); ++code) {
        auto key = static_cast<engine::KeyCode>(code);
        if (!input.GetKeyDown(key)) continue;
        waitingForKey = false;
        SetKeyBinding(waitingForKeyIndex, key);
        return;
    }
}

void KeybindManager::ApplyConsoleKey() {
    if (auto* console = services::console::ConsoleWindow::instance()) console->toggleKey = currentKeys()[kConsole];
}

void KeybindManager::SetKeyBinding(int actionIndex, engine::KeyCode keyCode) {
    if (actionIndex < 0 || actionIndex >= kKeyCount) return;
    currentKeys()[actionIndex] = keyCode;
    if (actionIndex == kConsole) ApplyConsoleKey();
    UpdateKeyText(actionIndex, keyCode);
    if (waitingForKeyPanel) waitingForKeyPanel->SetActive(false);
    StoreKey(actionIndex, keyCode);
}

} // namespace zarn
