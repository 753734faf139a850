#pragma once

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/Transform.h"

#include <string>

namespace services::realtime {
class NetworkView;
class Player;
}

namespace zarn {

class Shooter;

/*
  What the battle-royale and bomb-mode death views share: the dead player's
  camera leaves the player object, becomes the main camera and follows a living
  player from behind, switched with the arrow keys, D/A, Space, a click or a tap
  (at most once per 0.5 s, wrapping round the players in instance-id order).
  Nobody watched: a teamed player, else (per mode) the bomb, else anyone at
  random, else the mode's fallback view. Before the fight the player comes back
  at once instead. The mode supplies its death screen and its rules below.
*/
class SpectatingDeadCamera : public engine::MonoBehaviour {
public:
    static constexpr float SWITCH_COOLDOWN = 0.5f;
    static constexpr float FIELD_OF_VIEW = 60;
    static constexpr const char* STATS_TEXT = "Damage:{0}\nKills:{1}";

    engine::Ref<engine::Camera> myCamera;
    float lastChangeSpectatorTime = 0;
    std::string hitTagName;
    // Stands for the registered template of its name.
    engine::Ref<engine::GameObject> backInCanvasTemplate;

    engine::Transform* spectate() const { return _spectate.get(); }
    // Also marks the watched player and updates the death screen and minimap.
    void SetSpectate(engine::Transform* watched);
    // +1 the next player, -1 the previous one.
    void ChangeSpectator(int move);

    // The match controller's resume also makes one, with no hit tag and no killer.
    void Init(const std::string& hitTag, engine::GameObject* backInC, services::realtime::Player* killerPlayer,
              Shooter* killer);

    void Update() override;
    void OnDestroy() override;

protected:

    // The mode's part.
    virtual void InitScreen(engine::GameObject& screen, services::realtime::Player* killerPlayer,
                            const std::string& killerName, int classUsed) = 0;
    virtual bool HasScreen() const = 0;
    virtual void ShowSpectating(const std::string& nickName, services::realtime::NetworkView& view) = 0;
    virtual engine::Text* DamageText() const = 0;
    virtual const char* DamageKey() const = 0;
    virtual const char* KillsKey() const = 0;
    // Before the fight a death respawns at once.
    virtual bool BeforeTheFight() const = 0;
    // The round is over: the screen says so instead of the watched player's numbers.
    virtual bool ShowRoundEnded() { return false; }
    virtual bool IsBombMode() const { return false; }
    // With nobody teamed to watch; true when the camera has been placed for this frame.
    virtual bool WatchTheBomb() { return false; }
    virtual engine::Transform* FallbackOrientation() const = 0;
    virtual void FollowOnMinimap(const engine::Transform& watched) = 0;
    virtual void Warn(const std::string& /*message*/) {}

private:
    void ReadSwitchKeys();
    void ShowWatchedStats();
    // False when the camera took the fallback view for this frame.
    bool FindSomeoneToWatch();
    void Follow(const engine::Transform& watched);
    static void MarkSpectated(engine::Transform* watched, bool spectated);

    engine::Ref<engine::Transform> _spectate;
    engine::Ref<engine::GameObject> deathScreen;
};

} // namespace zarn
