#pragma once

#include "engine/CavityEffect.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "services/realtime/NetworkBehaviour.h"

#include <vector>

namespace zarn {

/*
  The free-flying camera of a client that watches instead of playing. It is a
  networked object: every client shows its owner's name label, and only the
  owner's copy flies (W/S, A/D, E/Q, the scroll wheel for speed, the mouse to
  look) and toggles the HUD with G. Losing the pointer lock pauses it.
*/
class SpectateCamera : public services::realtime::NetworkBehaviour {
public:
    static constexpr float MIN_SPEED = 0.1f;
    static constexpr float MAX_SPEED = 1000;
    static constexpr float SCROLL_SPEED_STEP = 2;
    static constexpr float MAX_PITCH = 89;

    float xRotation = 0;
    float yRotation = 0;
    float speed = 8;
    bool isPaused = false;
    float senseMulti = 1;
    bool uiShowing = true;
    float smoothness = 0.1f;
    float current3rdAxis = 0;
    float currentVerticalAxis = 0;
    float currentHorizontalAxis = 0;

    // Template wiring.
    engine::Ref<engine::Text> usernameTxt;
    engine::Ref<engine::CavityEffect> cavityEffect;
    engine::Ref<engine::GameObject> canvas;
    std::vector<engine::Ref<engine::GameObject>> disableForMe;
    std::vector<engine::Ref<engine::GameObject>> disableForOthers;

    // Shows or hides the match HUD and the spectator's own.
    void ToggleUI();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsMine() const;
    void Fly(float dt);
    void Look();

    engine::Event<>::Id lostLockSubscription = 0;
    engine::Event<>::Id lockSubscription = 0;
};

} // namespace zarn
