#pragma once

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "services/realtime/Value.h"

namespace zarn {

// The match controller of a match scene. Until the match controller is built it
// only hands the scene's start to the connection (so the room's messages flow
// again) and raises OnGameSceneLoad; the clock and the room's match state
// come with it.
class MapInfo : public engine::MonoBehaviour {
public:
    bool removingTextures = false;
    // The player chose to leave; the connection sets it too before a forced leave.
    bool leaveButtonWasPressed = false;
    // The in-match pause menu; open while its object is active.
    engine::Ref<engine::GameObject> gamePausedPanel;

    void StartRemovingTextures() { removingTextures = true; }

    static MapInfo* instance() { return S().instance.get(); }
    static bool TryGetInstance(MapInfo*& out) {
        out = instance();
        return out != nullptr;
    }

    // Raised once the match scene has started; per client.
    static engine::Event<bool>& OnGameSceneLoad() { return S().onGameSceneLoad; }

    void Awake() override { S().instance = this; }
    void Start() override;

    // The room's properties changed; the match state reads them once it is built.
    void OnRoomPropertiesUpdate(const services::realtime::Hashtable& /*changed*/) {}

private:
    struct Statics {
        engine::Ref<MapInfo> instance;
        engine::Event<bool> onGameSceneLoad;
    };
    static Statics& S() { return engine::World::Require().Statics<Statics>(); }
};

} // namespace zarn
