/*
 * Answers the questions SpectatingDeadCamera leaves to its mode. Round state and bomb position
 * come from SearchAndDestroyManager, which is looked up anew on each call; its absence yields
 * false, null or no action. Text and spectator buttons go through the canvas that InitScreen
 * finds.
 */
#include "player/VozadaruziDeadCamera.h"

#include "modes/SearchAndDestroyManager.h"
#include "modes/VozadaruziBackInCanvas.h"
#include "shell/DebugNew.h"

namespace zarn {

namespace {
using State = SearchAndDestroyManager::GameState;
} // namespace

void VozadaruziDeadCamera::InitScreen(engine::GameObject& screen, services::realtime::Player* killerPlayer,
                                      const std::string& /*killerName*/, int classUsed) {
    backInCanvas = screen.GetComponentInChildren<VozadaruziBackInCanvas>(true);
    if (!backInCanvas) return;
    // The canvas keeps this callback, so it holds a Ref and tests it: a press after the camera is
    // gone does nothing.
    engine::Ref<VozadaruziDeadCamera> self = this;
    backInCanvas->Init(killerPlayer, hitTagName, classUsed, [self](int move) {
        if (self) self->ChangeSpectator(move);
    });
}

void VozadaruziDeadCamera::ShowSpectating(const std::string& nickName, services::realtime::NetworkView& view) {
    // Needs the canvas, so HasScreen must hold before this is called.
    backInCanvas->UpdateSpectatingText(nickName, &view);
}

bool VozadaruziDeadCamera::HasScreen() const { return static_cast<bool>(backInCanvas); }

engine::Text* VozadaruziDeadCamera::DamageText() const {
    return backInCanvas ? backInCanvas->damageTxt.get() : nullptr;
}

bool VozadaruziDeadCamera::BeforeTheFight() const {
    SearchAndDestroyManager* manager = SearchAndDestroyManager::Instance();
    return manager && (manager->currentGameState == State::WaitingForPlayers ||
                       manager->currentGameState == State::BuyPhase);
}

bool VozadaruziDeadCamera::ShowRoundEnded() {
    SearchAndDestroyManager* manager = SearchAndDestroyManager::Instance();
    if (!manager || manager->currentGameState != State::RoundEnd) return false;
    // The result reports the round state alone, so it is true even with no canvas to tell.
    if (backInCanvas) backInCanvas->OnRoundEnded();
    return true;
}

bool VozadaruziDeadCamera::WatchTheBomb() {
    SearchAndDestroyManager* manager = SearchAndDestroyManager::Instance();
    if (!manager) return false;
    // A live bomb is handed to SetSpectate and the answer is false; true means that this method
    // placed the camera itself.
    if (manager->currentWorldBombSpectateOn) {
        SetSpectate(manager->currentWorldBombSpectateOn.get());
        return false;
    }
    engine::Vector3 seen = manager->lastKnownWorldBombPosition;
    // The zero vector stands for no known position.
    if (seen == engine::Vector3::zero()) return false;
    // A bomb at (10, 0, 5) puts the camera at (10.1, 8, 5.1). The small sideways offset keeps the
    // view from being exactly vertical, where looking down would leave the heading undefined.
    transform().SetPosition(seen + engine::Vector3::up() * BOMB_VIEW_HEIGHT + engine::Vector3{0.1f, 0, 0.1f});
    transform().LookAt(seen);
    return true;
}

engine::Transform* VozadaruziDeadCamera::FallbackOrientation() const {
    SearchAndDestroyManager* manager = SearchAndDestroyManager::Instance();
    return manager ? manager->cameraFallbackOrierntation.get() : nullptr;
}

void VozadaruziDeadCamera::FollowOnMinimap(const engine::Transform& watched) {
    if (SearchAndDestroyManager* manager = SearchAndDestroyManager::Instance())
        manager->UpdateMapCameraTransform(watched);
}

void VozadaruziDeadCamera::Warn(const std::string& message) { DebugNew::LogWarning(message); }

} // namespace zarn
