/*
 * Runs the death view from Init to the next spawn. Init leaves the dead player, picks what to
 * watch, builds the death screen and starts the countdown, while Update turns, zooms and raises
 * the camera. The countdown and FastRespawn both set `respawned` and end in RespawnAction, behind
 * a screen wipe. RespawnAction waits until the old player object is gone, and FinishRespawn then
 * destroys the camera and asks NetworkManager for a new player.
 */
#include "player/DeadCamera.h"

#include "catalogue/GameMode.h"
#include "combat/Shooter.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Quaternion.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "front/ScreenTransition.h"
#include "modes/BackInCanvas.h"
#include "player/Health.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/Player.h"
#include "shell/DebugNew.h"
#include "shell/PlatformDetector.h"

#include <algorithm>
#include <cmath>

namespace zarn {

namespace {

constexpr float kLookHeight = 1.7f;
constexpr float kZoomSpeed = 10;      // degrees of field of view a second, while far away
constexpr float kTurnFollow = 12;     // spherical interpolation factor per second
constexpr float kRiseSpeed = 1.8f;    // units a second
constexpr float kMouseTurn = 0.8f;    // degrees per unit of "Mouse X"
constexpr float kTouchMouseTurn = 0.1f;

} // namespace

void DeadCamera::Init(const std::string& hitTag, engine::GameObject* backInC, services::realtime::Player* killerView,
                      Shooter* killer) {
    gameObject().SetActive(true);
    showTime = world().time().time;
    respawned = false;
    transform().SetParent(nullptr);
    hitTagName = hitTag;
    backInCanvasTemplate = backInC;

    // The killer's combat controller counts only with the killer's player.
    if (!killerView) killer = nullptr;
    // Without a killer's player the death is credited to "The Void", and the class index passed on
    // stays -1.
    std::string killerName = killerView ? Health::DisplayName(killerView, killerView->ActorNumber()) : VOID_NAME;
    int classUsed = -1;
    if (killer) {
        hasSetSpectator = true;
        spectate = killer->transform();
        // Kept should the killer be gone before the first frame.
        lastLookAtPosition = spectate->position() + engine::Vector3::up() * kLookHeight;
        classUsed = killer->myClassIndex;
    }

    if (engine::GameObject* screen = InstantiateDeathScreen(backInC)) {
        deathScreen = screen;
        currentBackInCanvas = screen->GetComponentInChildren<BackInCanvas>(true);
        if (currentBackInCanvas) {
            backInTxt = currentBackInCanvas->backInTxt;
            currentBackInCanvas->Init(killerView, killerName, hitTag, classUsed);
        }
    }

    myCamera = GetComponent<engine::Camera>();
    countdown = StartCoroutine(IenuRespawn());
    // A camera on the first child, if there is one, gets an empty culling mask and so draws no
    // layer during the death view.
    if (transform().childCount() > 0)
        if (auto* inner = transform().GetChild(0)->GetComponent<engine::Camera>()) inner->cullingMask = 0;

    // This comes after the countdown has been started, because StartRespawn stops that routine;
    // asked earlier, it would leave a countdown running that starts a second respawn.
    const GameModePtr& mode = NetworkManager::currentGameMode();
    if (mode && mode->id == GameMode::PARKOUR_ID) StartRespawn();
}

void DeadCamera::FastRespawn() {
    // A press 1.0 s after the death is ignored and one at 1.2 s goes through. In parkour
    // `respawned` is already set, so a press does nothing.
    if (respawned || world().time().time - showTime < FAST_RESPAWN_AFTER) return;
    StartRespawn();
}

void DeadCamera::StartRespawn() {
    respawned = true;
    StopCoroutine(countdown);
    if (backInTxt) backInTxt->text = SPAWNING_TEXT;
    // The wipe may call back after the camera has been destroyed; the reference then tests false
    // and nothing is done.
    engine::Ref<DeadCamera> self = this;
    ScreenTransition::Set(true, [self] {
        if (self) RespawnAction(*self, self->deathScreen.get());
    });
}

engine::Routine DeadCamera::IenuRespawn() {
    float t = PlatformDetector::isMobile() ? TOUCH_COUNTDOWN : COMPUTER_COUNTDOWN;
    // Starting from 5 the loop runs for about 4 s, and from 3 for about 2 s. The label rounds, so
    // 1.6 still reads as 2 and the last number shown is 1.
    while (t > 1) {
        // Whole seconds, halves away from zero.
        if (backInTxt) backInTxt->text = engine::Format(BACK_IN_TEXT, {static_cast<int>(std::lround(t))});
        t -= world().time().deltaTime;
        co_await engine::NextFrame{};
    }
    // Set before the wipe starts, so that a key press during the wipe cannot start another respawn
    // through FastRespawn.
    respawned = true;
    engine::Ref<DeadCamera> self = this;
    ScreenTransition::Set(true, [self] {
        if (self) RespawnAction(*self, self->deathScreen.get());
    });
}

void DeadCamera::Update() {
    engine::Input& input = world().input();
    if (input.GetKeyDown(engine::KeyCode::Space) || input.touchCount > 0) FastRespawn();

    engine::Transform& self = transform();
    float dt = world().time().deltaTime;
    if (!spectate) {
        // `hasSetSpectator` tells two cases apart: a watched player who has since gone, where the
        // camera keeps facing the last known point, and nobody found yet, where the search below
        // is repeated each frame until a Shooter turns up.
        if (hasSetSpectator) {
            self.LookAt(lastLookAtPosition);
            self.Translate(engine::Vector3::up() * (kRiseSpeed * dt));
            return;
        }
        Shooter* anyone = world().FindObjectOfType<Shooter>();
        if (!anyone) return;
        spectate = anyone->transform();
        hasSetSpectator = true;
    }
    lastLookAtPosition = spectate->position() + engine::Vector3::up() * kLookHeight;
    if (myCamera) {
        // Beyond 15 units the view narrows by 10 degrees a second, so going from 60 to the floor
        // of 24 takes 3.6 s. It does not widen again when the distance shrinks.
        if (engine::Vector3::Distance(self.position(), spectate->position()) > FAR_FROM_WATCHED)
            myCamera->fieldOfView -= kZoomSpeed * dt;
        myCamera->fieldOfView = std::max(myCamera->fieldOfView, MIN_FIELD_OF_VIEW);
    }
    float turn = input.GetAxis("Mouse X") * (PlatformDetector::isMobile() ? kTouchMouseTurn : 1.0f) * kMouseTurn;
    self.RotateWorld({0, turn, 0});
    // The look-at turn follows the mouse turn and pulls the view back to the target, so the mouse
    // only swings it aside for a while. At 60 frames a second each frame closes 0.2 of the
    // remaining angle. A zero vector has no direction to look in, hence the length test.
    engine::Vector3 toTarget = lastLookAtPosition - self.position();
    if (toTarget.sqrMagnitude() > 0)
        self.SetRotation(engine::Quaternion::Slerp(self.rotation(), engine::Quaternion::LookRotation(toTarget),
                                                   dt * kTurnFollow));
    self.Translate(engine::Vector3::up() * (kRiseSpeed * dt));
}

void DeadCamera::OnDestroy() {
    // Covers a camera that goes without RespawnAction, since the death screen is an object of its
    // own.
    if (deathScreen) world().Destroy(*deathScreen);
}

engine::GameObject* DeadCamera::InstantiateDeathScreen(const engine::GameObject* screenTemplate) {
    if (!screenTemplate) return nullptr;
    auto& templates = engine::TemplateRegistry::Current();
    if (!templates.Has(screenTemplate->name())) {
        DebugNew::LogWarning("No death screen template \"" + screenTemplate->name() + "\"");
        return nullptr;
    }
    return templates.Instantiate(screenTemplate->name());
}

void DeadCamera::RespawnAction(engine::MonoBehaviour& camera, engine::GameObject* deathScreen) {
    if (deathScreen) camera.world().Destroy(*deathScreen);
    engine::GameObject* dying = nullptr;
    if (NetworkManager::TryGetMyPlayer(dying)) {
        camera.StartCoroutine(IenuRespawnWhenPlayerGone(camera));
        return;
    }
    FinishRespawn(camera);
}

engine::Routine DeadCamera::IenuRespawnWhenPlayerGone(engine::Ref<engine::MonoBehaviour> camera) {
    co_await engine::WaitUntil{[] {
        engine::GameObject* dying = nullptr;
        return !NetworkManager::TryGetMyPlayer(dying);
    }};
    if (camera) FinishRespawn(*camera);
}

void DeadCamera::FinishRespawn(engine::MonoBehaviour& camera) {
    camera.world().Destroy(camera.gameObject());
    if (NetworkManager* net = NetworkManager::instance()) net->Respawn();
}

} // namespace zarn
