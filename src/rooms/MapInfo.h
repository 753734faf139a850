#pragma once

#include "engine/Event.h"
#include "engine/MonoBehaviour.h"
#include "engine/World.h"

namespace zarn {

// The match scene's map description. Only the texture removal switch is here yet.
class MapInfo : public engine::MonoBehaviour {
public:
    bool removingTextures = false;

    void StartRemovingTextures() { removingTextures = true; }

    // Raised once the match scene has started; per client.
    static engine::Event<bool>& OnGameSceneLoad() { return engine::World::Require().Statics<Events>().onGameSceneLoad; }

private:
    struct Events {
        engine::Event<bool> onGameSceneLoad;
    };
};

} // namespace zarn
