/*
 * Hides what this kind of copy must not show, then lets the owner's copy steer its own transform
 * every frame. Start ties isPaused to the cursor lock events and keeps their ids, which OnDestroy
 * needs to unsubscribe. Update takes the HUD key, stops there while paused, and otherwise runs Fly
 * before Look, so a frame moves along the rotation that the last unpaused frame left.
 */
#include "player/SpectateCamera.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Mathf.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "player/CursorController.h"
#include "player/Health.h"
#include "rooms/MapInfo.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "shell/CameraFacingBillboard.h"

namespace zarn {

namespace {

void Hide(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    for (const auto& object : objects)
        if (object) object->SetActive(false);
}

// -1, +1 or 0 for a pair of keys; `negativeWins` when both are held.
float KeyTarget(const engine::Input& input, engine::KeyCode negative, engine::KeyCode positive, bool negativeWins) {
    bool neg = input.GetKey(negative);
    bool pos = input.GetKey(positive);
    if (neg && pos) return negativeWins ? -1.0f : 1.0f;
    return neg ? -1.0f : pos ? 1.0f : 0.0f;
}

} // namespace

bool SpectateCamera::IsMine() const {
    // A missing view counts as not owned, so such a copy neither flies nor listens for the cursor
    // lock.
    services::realtime::NetworkView* view = networkView();
    return view && view->IsMine();
}

void SpectateCamera::Awake() {
    if (IsMine()) {
        Hide(disableForMe);
        if (cavityEffect) cavityEffect->SetEnabled(engine::PlayerPrefs::Current().GetInt("sscc", 0) == 1);
    } else {
        Hide(disableForOthers);
    }
}

void SpectateCamera::Start() {
    if (services::realtime::NetworkView* view = networkView(); view && usernameTxt)
        usernameTxt->text = Health::DisplayName(view->Owner(), view->OwnerActorNr());
    if (IsMine()) {
        // The handlers capture this, so they must be removed before the object goes; otherwise
        // they would write isPaused into a destroyed camera.
        lostLockSubscription = CursorController::OnLostLock().Add([this] { isPaused = true; });
        lockSubscription = CursorController::OnLock().Add([this] { isPaused = false; });
    }
    senseMulti = engine::PlayerPrefs::Current().GetFloat("sense", 1);
    CameraFacingBillboard::RenewAll(nullptr);
}

void SpectateCamera::OnDestroy() {
    if (lostLockSubscription) CursorController::OnLostLock().Remove(lostLockSubscription);
    if (lockSubscription) CursorController::OnLock().Remove(lockSubscription);
}

void SpectateCamera::ToggleUI() {
    uiShowing = !uiShowing;
    if (MapInfo* match = MapInfo::instance(); match && match->canvas) match->canvas->gameObject().SetActive(uiShowing);
    if (canvas) canvas->SetActive(uiShowing);
}

void SpectateCamera::Update() {
    if (!IsMine()) return;
    engine::Input& input = world().input();
    if (input.GetKeyDown(engine::KeyCode::G)) ToggleUI();
    if (isPaused) return;
    if (transform().childCount() > 0) {
        engine::Transform* child = transform().GetChild(0);
        child->SetLocalPosition(engine::Vector3::zero());
        child->SetLocalRotation(engine::Quaternion::identity());
    }
    Fly(world().time().deltaTime);
    Look();
}

void SpectateCamera::Fly(float dt) {
    using engine::KeyCode;
    const engine::Input& input = world().input();
    float horizontal = KeyTarget(input, KeyCode::A, KeyCode::D, true);
    float vertical = KeyTarget(input, KeyCode::S, KeyCode::W, false);
    float third = input.GetKey(KeyCode::E) == input.GetKey(KeyCode::Q) ? 0.0f : input.GetKey(KeyCode::E) ? 1.0f : -1.0f;
    // Each frame closes the fraction smoothness of the remaining gap: with 0.1 and a key just
    // pressed the axis goes 0.1, 0.19, 0.271, and it glides back the same way on release.
    currentHorizontalAxis += (horizontal - currentHorizontalAxis) * smoothness;
    currentVerticalAxis += (vertical - currentVerticalAxis) * smoothness;
    current3rdAxis += (third - current3rdAxis) * smoothness;
    // One scroll unit changes the speed by 2, so 8 becomes 10; from 1 a unit down would give -1
    // and is held at 0.1.
    speed = engine::Mathf::Clamp(speed + SCROLL_SPEED_STEP * input.mouseScrollDelta.y, MIN_SPEED, MAX_SPEED);
    transform().Translate(
        transform().TransformDirection({currentHorizontalAxis, current3rdAxis, currentVerticalAxis}) * (speed * dt));
}

void SpectateCamera::Look() {
    const engine::Input& input = world().input();
    // Pitch stops at 89 degrees either way, short of the vertical where the view would tip over.
    xRotation = engine::Mathf::Clamp(xRotation - input.GetAxis("Mouse Y") * senseMulti, -MAX_PITCH, MAX_PITCH);
    yRotation += input.GetAxis("Mouse X") * senseMulti;
    // The whole rotation is rewritten from the fields, so roll stays zero and a turn made
    // elsewhere lasts only until the next unpaused frame.
    transform().SetLocalEulerAngles({xRotation, yRotation, 0});
}

} // namespace zarn
