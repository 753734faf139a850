/*
 * Runs one copy of the planted bomb: Init stamps the plant time, then Update turns network time
 * into progress and chooses between beeping, holding and exploding. TryDefuse claims the bomb for
 * one view and starts the Defuse coroutine, which completes by itself on the defuser's client and
 * elsewhere waits for OnPlayerPropertiesUpdate. These paths share isBeingDefusedById,
 * defuseIsMine, isDefused and exploaded, and test them before acting, so that a finished defuse
 * and an explosion exclude each other.
 */
#include "combat/WorldBomb.h"

#include "combat/Shooter.h"
#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "engine/TemplateRegistry.h"
#include "engine/Time.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/Health.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "services/tween/Tweens.h"
#include "shell/AudioManager.h"
#include "shell/DebugNew.h"

#include <string>

namespace zarn {

namespace {

using services::realtime::NetworkView;
using services::realtime::RealtimeClient;
using services::tween::Tweens;

constexpr int kPlantedAnnouncerLine = 5;
constexpr float kPlantedAnnouncerDelay = 3;
constexpr int kEndAnnouncerLine = 3;
// Share of the bomb's life: 0.86 of 50 s is 43 s after the plant.
constexpr double kEndAnnouncerProgress = 0.86;
constexpr float kLightAfterBeep = 0.18f;
constexpr float kLightShown = 0.07f;
constexpr float kEffectLife = 4;
// The defuser's word reaches a client no sooner than that client's own count
// ends, give or take a frame; one that is this late no longer holds the bomb.
constexpr float kVerdictSlack = 0.1f;
constexpr float kVerdictWait = 3;

double NetworkTime() { return RealtimeClient::Current().Time(); }

// Shakes an ancestor where there is one, up to two levels up, so the camera moves with it while
// its own local position stays untouched.
engine::Transform* ShakeTarget(engine::Camera& camera) {
    engine::Transform* parent = camera.transform().parent();
    engine::Transform* grandparent = parent ? parent->parent() : nullptr;
    return grandparent ? grandparent : parent ? parent : &camera.transform();
}

} // namespace

// Registers for the room callbacks that bring the defuser's verdict and the news of a player
// leaving.
void WorldBomb::Awake() { RealtimeClient::Current().AddCallbackTarget(*this); }

void WorldBomb::Init(double bombSpawnTime) {
    spawnTime = bombSpawnTime;
    // Zero lies before any running network time, so the first Update beeps at once.
    nextBeepTime = 0;
    gameObject().SetName("WorldBomb");
    if (SearchAndDestroyManager* manager = SearchAndDestroyManager::Instance())
        manager->currentWorldBombSpectateOn = spectateOn;
    if (engine::Random::Current().value() > 0.8f)
        SearchAndDestroyManager::PlaySound(kPlantedAnnouncerLine, kPlantedAnnouncerDelay);
}

void WorldBomb::Update() {
    SearchAndDestroyManager* manager = SearchAndDestroyManager::Instance();
    if (manager) manager->lastKnownWorldBombPosition = transform().position();
    const bool ctWonRound = manager && manager->currentGameState == SearchAndDestroyManager::GameState::RoundEnd &&
                            manager->lastWinningTeam == "ct";
    // Tested before the countdown, so a bomb in either state neither beeps nor explodes. ShowLight
    // runs every frame here to keep the light turned to the camera.
    if (isDefused || ctWonRound) {
        ShowLight(true);
        return;
    }
    // A defuser whose player is gone will give no verdict.
    if (isBeingDefusedById != kNobody && !NetworkView::Find(isBeingDefusedById)) StopDefuse();
    const double now = NetworkTime();
    const double a = (now - spawnTime) / BOMB_ALIVE_TIME;
    if (a > 1 && !exploaded) {
        // exploaded is still false here, so the question is asked again every frame: the bomb
        // stays silent, and explodes on the first Update after StopDefuse ends the wait.
        if (AwaitsDefuseVerdict()) return;
        // Set before the blast, so a new defuse or a late verdict is refused from here on.
        exploaded = true;
        Expload();
    } else if (now > nextBeepTime) {
        if (!thisIsTheEndVoicelineCheck && a > kEndAnnouncerProgress) {
            thisIsTheEndVoicelineCheck = true;
            if (engine::Random::Current().value() > 0.5f) SearchAndDestroyManager::PlaySound(kEndAnnouncerLine, 0);
        }
        // The gap shrinks from 1 s at the plant to 0.515 s at half time and 0.03 s at the end,
        // while the pitch rises from 1 to 1.1.
        nextBeepTime = now + initialBeepInterval - 0.97 * a;
        PlayBeepSound(static_cast<float>(1 + 0.1 * a));
    }
}

void WorldBomb::Expload() {
    if (isDefused) return;
    const engine::Vector3 at = transform().position();
    // The local defuser stops for everyone, so their copies stop waiting for a verdict.
    engine::GameObject* mine = nullptr;
    if (NetworkManager::TryGetMyPlayer(mine) && mine) {
        if (Shooter* shooter = mine->GetComponent<Shooter>()) shooter->TryStopDefuse();
        // Each client tells only its own player's Health of the blast; the other players hear of
        // it from their own copies.
        if (Health* health = mine->GetComponent<Health>()) health->OnBombExploaded(at);
    }
    if (engine::Camera* camera = engine::Camera::main())
        Tweens::ShakePosition(*ShakeTarget(*camera), 0.3f, 6, 50, 90);
    if (!exploadEffect.empty() && engine::TemplateRegistry::Current().Has(exploadEffect))
        if (engine::GameObject* effect =
                engine::TemplateRegistry::Current().Instantiate(exploadEffect, at, engine::Quaternion::identity()))
            world().Destroy(*effect, kEffectLife);
    world().Destroy(gameObject());
    if (SearchAndDestroyManager* manager = SearchAndDestroyManager::Instance()) manager->OnBombExploaded();
}

void WorldBomb::PlayBeepSound(float pitch) {
    if (isDefused) return;
    if (engine::AudioSource* source = beep.get()) {
        source->pitch = pitch;
        source->Play();
    }
    // The delayed calls can outlive the bomb, so they hold a Ref and test it instead of capturing
    // this.
    engine::Ref<WorldBomb> self = *this;
    Tweens::DelayedCall(kLightAfterBeep, [self] {
        if (!self) return;
        self->ShowLight(false);
        Tweens::DelayedCall(kLightShown, [self] {
            // A defuse finished since the beep has turned the light green for good, so it must not
            // be hidden.
            if (self && !self->isDefused) self->HideLight();
        });
    });
}

void WorldBomb::ShowLight(bool green) {
    engine::Transform* light = lightPlane.get();
    if (!light) return;
    light->gameObject().SetActive(true);
    if (engine::Camera* camera = engine::Camera::main()) light->LookAt(camera->transform().position());
    if (green)
        if (auto* renderer = light->gameObject().GetComponent<engine::MeshRenderer>())
            renderer->material->color = engine::Color{0, 1, 0, 1};
}

void WorldBomb::HideLight() {
    if (engine::Transform* light = lightPlane.get()) light->gameObject().SetActive(false);
}

// ---- Defuse ----

void WorldBomb::TryDefuse(bool isMine, int byViewId) {
    // The first defuser to arrive holds the bomb; another is refused until StopDefuse frees it.
    if (isBeingDefusedById != kNobody || isDefused || exploaded) return;
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound("defuse");
    isBeingDefusedById = byViewId;
    defuseIsMine = isMine;
    StartCoroutine(Defuse(isMine, byViewId));
}

// Progress is not kept: the next Defuse starts its clock from zero.
void WorldBomb::StopDefuse() {
    // A defuser letting go of E after the end must not arm the bomb again.
    if (isDefused) return;
    isBeingDefusedById = kNobody;
    defuseIsMine = false;
    StopAllCoroutines();
}

float WorldBomb::DefuseElapsed() const {
    // Subtracted as doubles and narrowed afterwards, so a long-running game clock costs no
    // precision.
    return static_cast<float>(engine::Time::Current().preciseTime - defuseStartedAt);
}

engine::Routine WorldBomb::Defuse(bool isMine, int byViewId) {
    defuseStartedAt = engine::Time::Current().preciseTime;
    for (;;) {
        co_await engine::NextFrame{};
        // Checked after every wait, because a stop, a verdict or the explosion may have come in
        // between frames.
        if (isDefused || exploaded || isBeingDefusedById != byViewId) co_return;
        const float elapsed = DefuseElapsed();
        if (elapsed < DEFUSE_TIME) {
            if (SearchAndDestroyManager* manager = SearchAndDestroyManager::Instance())
                manager->OnBombDefuseUpdate(isMine, elapsed, DEFUSE_TIME);
            continue;
        }
        // The other copies finish on this client's word alone, and stop waiting
        // for a word that does not come.
        if (!isMine) {
            // This is 9.5 s after this copy saw the defuse begin. Dropping it also releases an
            // explosion that Update was holding back.
            if (elapsed >= DEFUSE_TIME + kVerdictWait) {
                DebugNew::LogWarning("WorldBomb: no word from the defuser, defuse dropped");
                StopDefuse();
                co_return;
            }
            continue;
        }
        RealtimeClient& rooms = RealtimeClient::Current();
        // Publishes the verdict for the other copies. This client's own callback ignores it, since
        // defuseIsMine means it awaits none.
        if (services::realtime::Player* me = rooms.LocalPlayer()) me->SetCustomProperties({{kDefusedKey, 1}});
        CompleteDefuse();
        co_return;
    }
}

// Both ways to finish meet here: the defuser's own timer and the verdict received by the other
// copies.
void WorldBomb::CompleteDefuse() {
    isDefused = true;
    if (SearchAndDestroyManager* manager = SearchAndDestroyManager::Instance()) manager->OnBombDefused();
}

int WorldBomb::DefuserActor() const {
    NetworkView* view = isBeingDefusedById == kNobody ? nullptr : NetworkView::Find(isBeingDefusedById);
    return view ? view->OwnerActorNr() : 0;
}

bool WorldBomb::AwaitsDefuseVerdict() const { return isBeingDefusedById != kNobody && !defuseIsMine; }

// Accepts the verdict only while this copy waits for one, only as the int 1, and only from the
// actor who owns the defusing view.
void WorldBomb::OnPlayerPropertiesUpdate(services::realtime::Player& player,
                                         const services::realtime::Hashtable& changed) {
    if (!AwaitsDefuseVerdict() || isDefused || exploaded) return;
    const services::realtime::Value* defused = changed.Find(kDefusedKey);
    if (!defused || !defused->Is<int>() || defused->AsInt() != 1) return;
    if (player.ActorNumber() != DefuserActor()) return;
    // Measured on this copy's own clock, so a word is accepted from 6.4 s on. An earlier one is
    // dropped and the copy goes on waiting, up to the 9.5 s limit.
    if (DefuseElapsed() < DEFUSE_TIME - kVerdictSlack) {
        DebugNew::LogWarning("WorldBomb: a defuse reported before it could be done, ignored (actor " +
                             std::to_string(player.ActorNumber()) + ")");
        return;
    }
    // Ends the waiting Defuse coroutine, whose result has now arrived.
    StopAllCoroutines();
    CompleteDefuse();
}

void WorldBomb::OnPlayerLeftRoom(services::realtime::Player& player) {
    // If the defuser's view is already gone, DefuserActor gives 0 and this may not match; Update's
    // own view check then frees the bomb.
    if (isBeingDefusedById != kNobody && !isDefused && player.ActorNumber() == DefuserActor()) StopDefuse();
}

} // namespace zarn
