/*
 * Does the shooter's work of each frame, along with the HUD lines, the flash overlay and the
 * owner's setup. Update eases the neck on each copy, then leaves the copies the player does not
 * own; the owner goes on to the tips, the look rays, the crouch easing and the headshot count, and
 * to weapon input last, if PlayerInput is enabled. Several steps write the one line behind
 * generalTipTxt, so the last writer in a frame wins and the order in Update matters. The royale
 * look ray remembers what it met, so a tip comes down when the gaze leaves.
 */
#include "combat/Shooter.h"

#include "combat/PickableWeapon.h"
#include "combat/ShooterInternal.h"
#include "combat/WorldBomb.h"
#include "data/PlayerDataStore.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/PlayerPrefs.h"
#include "engine/PostProcessLayer.h"
#include "engine/RaycastHit.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "front/ScreenTransition.h"
#include "modes/BRChest.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/LeaderboardManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/CharacterAnimatorManager.h"
#include "player/CursorController.h"
#include "player/Health.h"
#include "player/KeybindManager.h"
#include "player/PlayerInput.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/RealtimeClient.h"
#include "services/tween/Tweens.h"
#include "shell/PlatformDetector.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zarn {

using namespace shooter_internal;

// ---- Frame (owner) ----

void Shooter::Update() {
    UpdateNeck();
    if (!isMine) return;
    SendNeck();
    const engine::Input& keys = engine::Input::Current();
    // Has to be set before UpdateGeneralTip, which measures idle time from it, so a key press ends
    // the idle tip in the same frame.
    if (keys.anyKeyDown) lastAnyKeyTime = Now();
    UpdateTeamSwitch(keys);
    UpdateGeneralTip();
    // Follows UpdateGeneralTip, which hides the shared line on an ordinary frame; called before
    // it, the defuse tip from LookForBomb would be wiped in the same frame.
    UpdateLookRays(keys);
    UpdateCrouchEasing();
    FlushHeadshots();
    PlayerInput* input = GetComponent<PlayerInput>();
    if (!input || !input->isActiveAndEnabled()) return;
    UpdateWeaponInput(*input);
    UpdateSwitchingInput(*input);
}

// ---- The own HUD ----

void Shooter::StartOwnHud() {
    ScreenTransition::OnPlayerSpawned();
    if (SearchAndDestroyManager::Instance() && offsetVozadaruzi) offsetVozadaruzi->SetLocalPosition({0.14f, -0.05f, 0.02f});
    MapInfo::parkourGameFinished() = false;
    engine::PlayerPrefs& prefs = engine::World::Require().prefs();
    const bool farView = BattleRoyaleManager::Instance() || CurrentModeId() == GameMode::PARKOUR_ID;
    SetRenderDistance(farView ? 1800 : prefs.GetFloat("renderDistance", 270));
    if (PlatformDetector::isMobile()) CursorController::LockCursor(true);
    const bool renderWeapon = prefs.GetInt("renderWeapon", 1) == 1;
    if (weaponCamera) weaponCamera->SetEnabled(renderWeapon);
    if (!renderWeapon && cam)
        if (auto* post = cam->GetComponent<engine::PostProcessLayer>()) post->SetEnabled(true);
    if (MapInfo* match = MapInfo::instance(); match && !match->worldHitmarks.empty()) worldHitmarks = match->worldHitmarks;
    isInspectTip = engine::Random::Current().value() > 0.5f;
    everMoved() = prefs.GetInt("moved", 0) == 1 || PlatformDetector::isMobile();
    if (!everMoved()) ShowGeneralTip(kMoveTip);
    if (LeaderboardManager* board = LeaderboardManager::Instance()) board->crosshairParent = crosshairParent;
}

// ---- HUD lines ----

void Shooter::ShowBottomTip(bool show) {
    if (engine::GameObject* line = LineOf(reloadTipTxt)) line->SetActive(show);
}

void Shooter::WriteAmmoText() {
    engine::Text* text = ammoTxt.get();
    int slot = currentLocalWeaponIndex();
    // Both lists are read at this slot but only one is measured, so they have to be kept at the
    // same length.
    if (!text || slot < 0 || slot >= static_cast<int>(localWeaponAmmos.size())) return;
    std::string line = "<color=white>" + std::to_string(localWeaponAmmos[static_cast<size_t>(slot)]) + "</color>/" +
                       std::to_string(localMaxWeaponAmmos[static_cast<size_t>(slot)]);
    // Shows -1 as a dash: 30 and -1 read 30/-. The search goes on one character further, past the
    // dash just written.
    for (size_t at = line.find("-1"); at != std::string::npos; at = line.find("-1", at + 1)) line.replace(at, 2, "-");
    text->text = line;
}

// ---- Neck stream and HUD lines ----

void Shooter::SendNeck() {
    const float now = Now();
    // Sends at most kNeckSendsPerSecond times a second and only when the pitch has changed;
    // neckSentOnce lets the first value through even if it equals the initial lastSentNeck.
    if (now < nextNeckSendAt || (neckSentOnce && neckNetworkXRotation == lastSentNeck)) return;
    NetworkView* view = networkView();
    const int pitch = std::clamp(neckNetworkXRotation, -kMaxNeckPitch, kMaxNeckPitch);
    if (!view || !view->RPC(kNeckStream, RpcTarget::Others, pitch)) return;
    nextNeckSendAt = now + 1 / kNeckSendsPerSecond;
    // The unclamped value is kept because the test above compares unclamped ones. With the clamped
    // one, a pitch beyond kMaxNeckPitch would look changed and be sent again and again.
    lastSentNeck = neckNetworkXRotation;
    neckSentOnce = true;
}

void Shooter::SetCustomBottomTip(const std::string& txt) {
    engine::Text* text = reloadTipTxt.get();
    engine::GameObject* line = LineOf(reloadTipTxt);
    if (!text || !line) return;
    if (auto* rect = line->GetComponent<engine::RectTransform>())
        rect->anchoredPosition = {0, PlatformDetector::isMobile() ? 300.0f : 125.0f};
    line->SetActive(true);
    text->text = txt;
}

void Shooter::HideCustomBottomTip() {
    if (engine::GameObject* line = LineOf(reloadTipTxt)) line->SetActive(false);
}

engine::Color Shooter::GetColorFromFloat(float value) { return Health::HealthColor(value); }

// ---- Frame steps ----

void Shooter::OnMove(bool isFirstTime) {
    if (isFirstTime) HideGeneralTip();
}

void Shooter::UpdateNeck() {
    PlayerController* controller = GetComponent<PlayerController>();
    const bool seated = transform().parent() != nullptr;
    if (BattleRoyaleManager::GameIsRunning() && (seated || (controller && !controller->landedBr()))) {
        // No easing here: the neck goes straight to rest while a battle royale player is seated,
        // which a parent transform stands for, or has not landed.
        lerpedNeckNetworkXRotation = kNeckRest;
    } else {
        // The share of the remaining way covered this frame: 0.4 at 0.01 seconds. From 0.025
        // seconds on it is held at 1, or a slow frame would overshoot the target.
        const float step = std::clamp(engine::Time::Current().deltaTime * 40, 0.0f, 1.0f);
        lerpedNeckNetworkXRotation +=
            (static_cast<float>(neckNetworkXRotation) + kNeckRest - lerpedNeckNetworkXRotation) * step;
    }
    if (engine::Transform* spine = overrideSpine3.get())
        spine->SetLocalRotation(
            engine::Quaternion::Euler({0, 180, std::clamp(lerpedNeckNetworkXRotation, -249.0f, -125.3f)}));
}

// Allows a switch only from a team at least two larger than the other: 5 against 3 passes, 4
// against 3 does not. The return inside the loop means the first team that is not the player's own
// settles it.
void Shooter::UpdateCanSwitchTeam() {
    canSwitchTeam = false;
    const GameModePtr& mode = NetworkManager::currentGameMode();
    if (!mode || !mode->IsTeamMode()) return;
    services::realtime::PlayerTeams& teams = services::realtime::RealtimeClient::Current().Teams();
    const std::optional<services::realtime::Team> mine = teams.LocalTeam();
    if (!mine) return;
    for (const services::realtime::Team& other : teams.AvailableTeams()) {
        if (other == *mine) continue;
        std::vector<services::realtime::Player*> ours, theirs;
        // The sizes are cast to int before subtracting; unsigned, 3 - 5 would wrap to a huge
        // number and allow the switch.
        if (teams.TryGetTeamMembers(mine->code, ours) && teams.TryGetTeamMembers(other.code, theirs))
            canSwitchTeam = static_cast<int>(ours.size()) - static_cast<int>(theirs.size()) > 1;
        return;
    }
}

void Shooter::UpdateTeamSwitch(const engine::Input& keys) {
    // Typing an "m" into the chat is no request to change teams.
    if (PlayerInput::isChatFocused() || !keys.GetKeyDown(engine::KeyCode::M)) return;
    const GameModePtr& mode = NetworkManager::currentGameMode();
    if (!mode || !mode->IsTeamMode()) return;
    UpdateCanSwitchTeam();
    if (!canSwitchTeam || !services::realtime::RealtimeClient::Current().Teams().LocalTeam()) return;
    if (NetworkManager* net = NetworkManager::instance()) net->LeaveCurrentTeam();
    MapInfo* match = MapInfo::instance();
    if (match) match->ShowSelectTeamPanel();
    // Destroys the object this method runs on, so what follows uses only the local match pointer.
    // The default camera is then switched on so that a view remains.
    services::realtime::RealtimeClient::Current().Destroy(gameObject());
    if (match && match->defaultCamera) match->defaultCamera->gameObject().SetActive(true);
}

void Shooter::ShowGeneralTip(const std::string& text) {
    engine::GameObject* line = LineOf(generalTipTxt);
    if (!line) return;
    generalTipTxt->text = text;
    line->SetActive(true);
}

void Shooter::HideGeneralTip() {
    if (engine::GameObject* line = LineOf(generalTipTxt)) line->SetActive(false);
}

// Picks one tip by priority: away after 50 idle seconds, the key hint after 7, then the no-aim
// notice, otherwise none. Both idle tips also wait until 7 seconds after the spawn, since
// lastAnyKeyTime may lie further back. Mobile goes straight to the last line.
void Shooter::UpdateGeneralTip() {
    const float now = Now();
    const float idle = now - lastAnyKeyTime;
    const double sinceSpawn = services::realtime::RealtimeClient::Current().Time() - spawnTime;
    if (!PlatformDetector::isMobile()) {
        if (everMoved() && idle > 50 && sinceSpawn > 7) return ShowGeneralTip(kAwayTip);
        if (idle > 7 && sinceSpawn > 7) {
            const auto& keysBound = KeybindManager::currentKeys();
            const char* format = isInspectTip ? "[{0}] Inspect" : "[{0}] Emote";
            ShowGeneralTip(Replace(format, "{0}", engine::KeyCodeName(keysBound[isInspectTip ? KeybindManager::kInspect : KeybindManager::kDance])));
            if (PlayerInput* input = playerInput.get(); input && input->isDancing) HideGeneralTip();
            return;
        }
        if (now - lastRequestedAimWhenImpossible() < 0.1f) {
            ShowGeneralTip(kNoAimTip);
            if (SearchAndDestroyManager::Instance()) HideGeneralTip();
            return;
        }
    }
    // Before the first move the line is left alone, or kMoveTip would vanish on the next frame.
    if (everMoved()) HideGeneralTip();
}

void Shooter::UpdateLookRays(const engine::Input& keys) {
    const bool rounds = SearchAndDestroyManager::Instance() != nullptr;
    const bool royale = BattleRoyaleManager::GameIsRunning();
    if (!rounds && !royale) return;
    if (royale)
        if (PlayerController* controller = GetComponent<PlayerController>();
            controller && !controller->landedBr())
            return;
    engine::RaycastHit hit;
    const bool hitSomething =
        engine::Physics::Raycast(CameraPosition(), CameraForward(), hit, kLookRayLength, generalReaycastMask);
    // Null stands for seeing nothing. The two calls below run in that case too, because they also
    // end a defuse and take down tips once the gaze leaves.
    const engine::RaycastHit* seen = hitSomething && hit.gameObject() ? &hit : nullptr;
    if (rounds) LookForBomb(keys, seen);
    if (royale) LookAroundRoyale(seen);
}

void Shooter::LookForBomb(const engine::Input& keys, const engine::RaycastHit* hit) {
    NetworkView* view = networkView();
    if (!view) return;
    SearchAndDestroyManager& rounds = *SearchAndDestroyManager::Instance();
    WorldBomb* looked = hit && hit->gameObject()->tag() == "Bomb" ? hit->gameObject()->GetComponent<WorldBomb>() : nullptr;
    const bool defender = teamMember && teamMember->thisTeamCode == TeamMember::CT_CODE;
    const bool typing = PlayerInput::isChatFocused();
    if (looked && defender) {
        const bool defendersWon = rounds.currentGameState == SearchAndDestroyManager::GameState::RoundEnd &&
                                  rounds.lastWinningTeam == TeamMember::TEAM_CT;
        const bool done = looked->isDefused || defendersWon;
        const bool free = looked->isBeingDefusedById == WorldBomb::kNobody;
        if (!done && free) ShowGeneralTip("[E] Defuse Bomb");
        const Health* health = GetComponent<Health>();
        if (!typing && keys.GetKeyDown(engine::KeyCode::E) && free && !done && !(health && health->localDied)) {
            if (characterAnimatorManager) characterAnimatorManager->ForceStopDance();
            // Through the server, so that the clients see one order when two defenders press E
            // together. Nothing about the bomb is marked here before the message returns.
            view->RPC("RPCDefuseBomb", RpcTarget::AllViaServer);
        }
    }
    WorldBomb* planted = PlantedBomb();
    const bool held = keys.GetKey(engine::KeyCode::E);
    // Works from the planted bomb and not from looked, which is null as soon as the player looks
    // away. Letting go of E or looking elsewhere ends the player's own defuse and leaves anyone
    // else's alone.
    if (planted && planted->isBeingDefusedById == view->ViewID() && (!held || looked != planted)) TryStopDefuse();
}

// Each of the three blocks remembers its last object and hides the tip on the frame the gaze
// leaves it. Hiding on every frame without a match would wipe tips set by the other blocks.
void Shooter::LookAroundRoyale(const engine::RaycastHit* hit) {
    BattleRoyaleManager& royale = *BattleRoyaleManager::Instance();
    engine::GameObject* object = hit ? hit->gameObject() : nullptr;
    auto tagged = [object](const char* tag) { return object && object->tag() == tag; };

    BRChest* chest = tagged("BRChest") ? object->GetComponent<BRChest>() : nullptr;
    if (chest) {
        BRChest::current() = chest;
        royale.ShowTip("[E] Open");
    } else if (BRChest::current()) {
        BRChest::current() = nullptr;
        royale.HideTip();
    }

    PickableWeapon* pickup = tagged("PickableWeapon") ? object->GetComponent<PickableWeapon>() : nullptr;
    // The tip's text is searched as well, so a pick tip comes down even when current() no longer
    // holds a pickup; OnLookedAt is then skipped.
    const std::string shown = TextHelpers::ToLower(royale.GetCurrentShownTip());
    if (pickup) {
        pickup->OnLookedAt(true);
        PickableWeapon::current() = pickup;
        royale.ShowTip("[E] Pick");
    } else if (PickableWeapon::current() || shown.find("pick") != std::string::npos) {
        if (PickableWeapon* was = PickableWeapon::current().get()) was->OnLookedAt(false);
        PickableWeapon::current() = nullptr;
        royale.HideTip();
    }

    ATV* vehicle = tagged("ATV") ? object->GetComponent<ATV>() : nullptr;
    if (vehicle) {
        // The vehicle tip is shown once, when the gaze arrives, unlike the two above that are
        // shown again each frame. This block has to stay last, or a hide from the others would
        // wipe it until the player looked away and back.
        if (!ATV::currentLookedAt() && !currentATV) {
            ATV::currentLookedAt() = vehicle;
            royale.ShowTip("[E] Enter");
        }
    } else if (ATV::currentLookedAt()) {
        ATV::currentLookedAt() = nullptr;
        royale.HideTip();
    }
}

void Shooter::UpdateCrouchEasing() {
    const float step = std::clamp(engine::Time::Current().deltaTime * 35, 0.0f, 1.0f);
    if (engine::Transform* holder = cameraHolder.get()) {
        holder->SetLocalPosition(engine::Vector3::Lerp(holder->localPosition(), targetCameraHolderPosition, step));
        holder->SetLocalRotation(engine::Quaternion::Slerp(
            holder->localRotation(), engine::Quaternion::Euler(targetCameraHolderEuler), step));
    }
    if (engine::Transform* holder = weaponHolder.get())
        holder->SetLocalRotation(engine::Quaternion::Slerp(
            holder->localRotation(), engine::Quaternion::Euler(targetWeaponHolderEuler), step));
}

// Headshots are stored in pairs at most every two seconds, so a spray of them
// makes one write.
void Shooter::FlushHeadshots() {
    int& pending = totalHeadshotsSoFar();
    // Whatever has gathered is written in one go: five headshots within the two seconds make one
    // write of five.
    if (Now() <= minTotalHeadshotsSoFarTimeInterval || pending < 2) return;
    minTotalHeadshotsSoFarTimeInterval = Now() + 2;
    StorePendingHeadshots();
}

// At the end of a match even a single headshot is stored, or it could wait
// for a second one that never comes.
void Shooter::StorePendingHeadshots() {
    int& pending = totalHeadshotsSoFar();
    if (pending <= 0) return;
    PlayerDataStore::SetInt("totalHeadshots", PlayerDataStore::GetInt("totalHeadshots", 0) + pending, {}, true);
    pending = 0;
}

void Shooter::OnFlash(float flashStrength) {
    if (!isMine) return;
    SearchAndDestroyManager* rounds = SearchAndDestroyManager::Instance();
    engine::Image* image = rounds ? rounds->flashImg.get() : nullptr;
    if (!image) return; // only the bomb-defuse mode has an overlay to flash
    using services::tween::Tweens;
    // The delayed call and the fade outlive this method, and the image can be gone by then; the
    // lambdas therefore hold a Ref and test it.
    engine::Ref<engine::Image> flash = image;
    const float e = EaseOutExpo(flashStrength);
    // After 0.15 seconds the overlay turns white at opacity e, holds for flashStrength * 1.8 +
    // 1.16 seconds and fades over 2 * e + 0.2. A strength of 0.5 holds for 2.06 seconds.
    Tweens::DelayedCall(0.15f, [flash, e, flashStrength] {
        if (!flash) return;
        flash->color = engine::Color(1, 1, 1, e);
        Tweens::To([flash] { return flash ? flash->color : engine::Color(); },
                   [flash](engine::Color c) {
                       if (flash) flash->color = c;
                   },
                   engine::Color(1, 1, 1, 0), 2 * e + 0.2f)
            .SetDelay(flashStrength * 1.8f + 1.16f)
            .SetTarget(*flash);
    });
}

void Shooter::RequestToOpenBuyMenu() { SearchAndDestroyManager::RequestToOpenBuyMenu(); }

} // namespace zarn
