#pragma once

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

#include <string>

namespace services::realtime {
class Player;
}

namespace zarn {

class BackInCanvas;
class Shooter;

/*
  The regular modes' death view, added to the dead player's own camera, which
  leaves the player object so that it outlives it. It shows the death screen,
  watches the killer (or anyone) while rising, counts down (5 s on a computer,
  3 s on a touch device, ending with 1 s left; at once in parkour) and brings
  the player back; Space or a touch respawns early once 1.15 s have passed.
  Rule: `respawned` makes the countdown and the early respawn start one respawn only.
*/
class DeadCamera : public engine::MonoBehaviour {
public:
    static constexpr float COMPUTER_COUNTDOWN = 5;
    static constexpr float TOUCH_COUNTDOWN = 3;
    static constexpr float FAST_RESPAWN_AFTER = 1.15f;
    static constexpr float FAR_FROM_WATCHED = 15;
    static constexpr float MIN_FIELD_OF_VIEW = 24;
    static constexpr const char* BACK_IN_TEXT = "Back in: {0:0}s";
    static constexpr const char* SPAWNING_TEXT = "Spawning...";
    static constexpr const char* VOID_NAME = "The Void";

    engine::Vector3 lastLookAtPosition;
    bool hasSetSpectator = false;
    engine::Ref<engine::Camera> myCamera;
    engine::Ref<engine::Transform> spectate;
    engine::Ref<BackInCanvas> currentBackInCanvas;
    engine::Ref<engine::Text> backInTxt;
    bool respawned = false;
    float showTime = 0;
    std::string hitTagName;
    // Stands for the registered template of its name.
    engine::Ref<engine::GameObject> backInCanvasTemplate;

    void Init(const std::string& hitTag, engine::GameObject* backInC, services::realtime::Player* killerView,
              Shooter* killer);
    void FastRespawn();

    void Update() override;
    void OnDestroy() override;

    // The respawn action of every death camera: the death screen and the camera
    // go and the player is spawned again, once the dead player object is gone
    // (a wipe that ends at once runs this before the death has removed it).
    static void RespawnAction(engine::MonoBehaviour& camera, engine::GameObject* deathScreen);
    // A death screen made from the registered template the given object names; none without one.
    static engine::GameObject* InstantiateDeathScreen(const engine::GameObject* screenTemplate);

private:
    engine::Routine IenuRespawn();
    void StartRespawn();
    static engine::Routine IenuRespawnWhenPlayerGone(engine::Ref<engine::MonoBehaviour> camera);
    static void FinishRespawn(engine::MonoBehaviour& camera);

    engine::RoutineHandle countdown;
    engine::Ref<engine::GameObject> deathScreen;
};

} // namespace zarn
