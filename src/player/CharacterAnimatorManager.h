#pragma once

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "services/realtime/NetworkBehaviour.h"

#include <string>

namespace zarn {

class Emote;
class PlayerInput;
class Shooter;

/*
  Keeps the third-person character's animator in step with the player on
  every client: the crouch, air-state and weapon relays, the walking direction
  of other players guessed from their motion, the skydive layers, and the
  emotes. The owner starts an emote with the dance input; every copy plays its
  state and music; the owner watches through the emote camera until it ends.
  Rule: only the owner's copy sends; names that other players send are taken
  only when the catalogue holds them.
*/
class CharacterAnimatorManager : public services::realtime::NetworkBehaviour {
public:
    static constexpr int kHoldLayer = 1;
    static constexpr int kEmoteLayer = 2;
    static constexpr int kSkydiveLayer = 3;
    static constexpr const char* kNoEmoteState = "None";
    static constexpr float kCancelGuard = 0.5f;  // seconds after the start before a key cancels
    static constexpr float kRestartGuard = 1;    // seconds after a start, end or cancel before the next
    static constexpr float kCameraSwapBack = 0.17f;

    // Template wiring.
    engine::Ref<Shooter> shooter;
    engine::Ref<engine::AudioSource> danceSource;
    engine::Ref<engine::Camera> fpsCamera;
    engine::Ref<engine::Camera> tpsCamera;
    engine::Ref<engine::Camera> fallingBrCamera;
    engine::Ref<PlayerInput> playerInput;
    engine::Ref<engine::Transform> parentPlayer;
    engine::Ref<engine::Animator> animator;

    bool networkGrounded = true;
    bool networkCrouching = false;
    bool localIsListeningForDanceCancel = false;
    engine::RoutineHandle danceCancelCoroutine;
    float velMoveTreshold = 2;
    float updateRate = 0.15f;
    engine::Vector3 lastPlayerPosition;
    float estimatedMoveVertical = 0;
    float estimatedMoveHorizontal = 0;
    float lastDance = 0;
    std::string currentDance; // the emote this copy plays; empty while none does

    // The owner asks for an emote; refused while one runs, too soon after the
    // last, crouching, reloading or in the air.
    void InitiateDance(const std::string& danceName);
    // The owner's emote named by the stored "emote" index; none (with a log
    // line) when the index is not in the catalogue.
    void InitiateStoredDance();
    void RPCInitiateDance(const std::string& danceName);
    void ForceStopDance();
    void RPCEndOfDance();
    // The first catalogue emote of that name, else the first emote; null without emotes.
    static const Emote* FindEmote(const std::string& musicName);

    void SetCrouch(bool crouch);
    void SetAirState(bool isGrounded);
    // The third-person hold: the state named by the weapon kind's number, on layer 1.
    void SetHoldAnimation(int weaponType);

    void SetFallingNormal(float normal);
    void OpenUmbrella();
    void Land();
    void SetAnimatorBoolForEveryone(const std::string& boolName, bool value);
    void RPCSetAnimatorBoolForEveryone(const std::string& boolName, bool value);
    void SetAnimatorLayerWeightForEveryone(int layerIndex, float weight);
    void RPCSetAnimatorLayerWeightForEveryone(int layerIndex, float weight);

    void Start() override;
    void Update() override;

private:
    bool IsMine() const;
    bool Send(const std::string& method, services::realtime::Value::Array args) const;
    void OwnerUpdate();
    void EstimateMotion();
    void PeriodicUpdate();
    void ResetModelRotation();
    void StartEndTimer(float seconds);
    engine::Routine IenuEndOfDance(float seconds);
};

} // namespace zarn
