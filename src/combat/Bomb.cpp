/*
 * Plants the bomb in place of firing. Shoot checks ground, site and round phase, then locks
 * movement and starts the keypad coroutine, which takes the bomb from the shooter when the code is
 * complete. StopPlant ends the attempt early. isPlanting and the global disableMovement flag are
 * set together, so each way out of planting has to settle both.
 */
#include "combat/Bomb.h"

#include "combat/Shooter.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "shell/AlltimeUIManager.h"

namespace zarn {

namespace {

constexpr float kPlantAreaProbeRadius = 0.1f;
constexpr float kProbeHeight = 1; // the player's chest, not its feet

using RoundState = SearchAndDestroyManager::GameState;

bool RoundIs(RoundState state) {
    SearchAndDestroyManager* manager = SearchAndDestroyManager::Instance();
    // Without a manager no state matches, so planting is refused.
    return manager && manager->currentGameState == state;
}

void ShowError(const std::string& message) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(message);
}

} // namespace

void Bomb::Shoot(const std::vector<engine::Vector3>& /*targetPoses*/, const std::vector<engine::Vector3>& /*normalDirs*/,
                 engine::Vector3 /*camForward*/, bool /*is2DSound*/, bool /*isMine*/) {
    // Further shots during a plant are ignored, so the keypad does not start over.
    if (isPlanting) return;
    if (audioSource) audioSource->Play();

    engine::GameObject* player = LocalPlayer();
    if (player) {
        if (auto* movement = player->GetComponentInChildren<PlayerController>(true)) {
            // In the air the attempt ends silently, with no error shown.
            if (!movement->onGround) return;
            movement->ResetMomentum(false);
        }
    }

    // With no local player the ground check is skipped and the bomb's own position is probed.
    const engine::Vector3 probe =
        player ? player->transform().position() + engine::Vector3::up() * kProbeHeight : transform().position();
    if (!engine::Physics::CheckSphere(probe, kPlantAreaProbeRadius, engine::LayerMask::GetMask(kPlantAreaLayer))) {
        ShowError(kNotInSiteMessage);
        return;
    }
    if (!RoundIs(RoundState::ActionPhase)) {
        ShowError(kNotNowMessage);
        return;
    }

    // Movement is locked only after every check has passed, so a refused attempt leaves the player
    // free to move.
    PlayerInput::disableMovement() = true;
    isPlanting = true;
    if (engine::Animator* anim = animator()) anim->Play("Plant");
    if (plantCoroutine) StopCoroutine(plantCoroutine);
    if (plantCoroutine2) StopCoroutine(plantCoroutine2);
    plantCoroutine = StartCoroutine(IenuPlant());
    plantCoroutine2 = StartCoroutine(IenuSequence(reloadSequences, reloadSource, intialReloadSoundDelay, true));
}

engine::Routine Bomb::IenuPlant() {
    struct Key {
        const char* shown;
        float wait;
    };
    // Together with the opening 0.36 s, typing takes 0.36 + 5 × 0.25 + 0.8 = 2.41 s, in real time
    // whatever the time scale.
    static constexpr Key kKeypad[] = {{"1", 0.25f},    {"17", 0.25f},    {"176", 0.25f},
                                      {"1769", 0.25f}, {"17696", 0.25f}, {"176969", 0.8f}};
    co_await engine::WaitForSecondsRealtime(0.36f);
    for (const Key& key : kKeypad) {
        if (c4text) c4text->text = key.shown;
        co_await engine::WaitForSecondsRealtime(key.wait);
    }

    Shooter* shooter = LocalShooter();
    // The shooter can be gone or the plant called off after these waits, so both are tested before
    // the bomb is taken.
    if (!shooter || !isPlanting) co_return;
    shooter->SetBomb(false, true);
    // If the round has moved into its buy phase meanwhile, the lock stays on.
    if (!RoundIs(RoundState::BuyPhase)) PlayerInput::disableMovement() = false;
    isPlanting = false;
}

void Bomb::StopPlant() {
    isPlanting = false;
    if (plantCoroutine) StopCoroutine(plantCoroutine);
    plantCoroutine = {};
    // Assigned rather than cleared: stopping a plant in the buy phase must keep players locked,
    // and in other phases frees them.
    PlayerInput::disableMovement() = RoundIs(RoundState::BuyPhase);
}

} // namespace zarn
