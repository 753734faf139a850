/*
 * Fills in the battle-royale parts of the death view: the screen's texts, the damage label, the
 * camera fallback and the minimap. InitScreen finds the canvas that the other screen methods work
 * on, while the match state and scene references are asked from BattleRoyaleManager on each call,
 * so a missing manager yields false, null or no action.
 */
#include "player/BattleRoyaleDeadCamera.h"

#include "modes/BattleRoyaleBackInCanvas.h"
#include "modes/BattleRoyaleManager.h"

namespace zarn {

void BattleRoyaleDeadCamera::InitScreen(engine::GameObject& screen, services::realtime::Player* /*killerPlayer*/,
                                        const std::string& killerName, int classUsed) {
    backInCanvas = screen.GetComponentInChildren<BattleRoyaleBackInCanvas>(true);
    if (!backInCanvas) return;
    // The canvas keeps this callback, so it holds a Ref that can be tested; a button pressed after
    // the camera is gone then does nothing.
    engine::Ref<BattleRoyaleDeadCamera> self = this;
    backInCanvas->Init(killerName, hitTagName, classUsed, [self](int move) {
        if (self) self->ChangeSpectator(move);
    });
}

// Needs the canvas found by InitScreen; HasScreen() tells whether there is one.
void BattleRoyaleDeadCamera::ShowSpectating(const std::string& nickName, services::realtime::NetworkView& /*view*/) {
    backInCanvas->UpdateSpectatingText(nickName);
}

bool BattleRoyaleDeadCamera::HasScreen() const { return static_cast<bool>(backInCanvas); }

engine::Text* BattleRoyaleDeadCamera::DamageText() const {
    return backInCanvas ? backInCanvas->damageTxt.get() : nullptr;
}

bool BattleRoyaleDeadCamera::BeforeTheFight() const {
    BattleRoyaleManager* manager = BattleRoyaleManager::Instance();
    return manager && manager->currentGameState == BattleRoyaleManager::GameState::WaitingForPlayers;
}

engine::Transform* BattleRoyaleDeadCamera::FallbackOrientation() const {
    BattleRoyaleManager* manager = BattleRoyaleManager::Instance();
    return manager ? manager->cameraFallbackOrierntation.get() : nullptr;
}

void BattleRoyaleDeadCamera::FollowOnMinimap(const engine::Transform& watched) {
    if (BattleRoyaleManager* manager = BattleRoyaleManager::Instance()) manager->UpdateMapCameraTransform(watched);
}

} // namespace zarn
