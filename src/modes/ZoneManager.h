#pragma once

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/World.h"

#include <memory>
#include <vector>

namespace zarn {

/*
  The battle-royale zone manager of the scene. Here it only plays its cues:
  clip 0 the zone starts moving, 1 the next move is announced, 2 the umbrella
  opens. It takes its instance and its own 2D source when it starts.
*/
class ZoneManager : public engine::MonoBehaviour {
public:
    static constexpr const char* TEMPLATE_NAME = "ZoneManager";
    static constexpr float SOUND_VOLUME = 0.3f;
    static constexpr int UMBRELLA_SOUND = 2;

    // Scene data.
    std::vector<std::shared_ptr<engine::AudioClip>> sounds;
    engine::Ref<engine::AudioSource> mySource;

    struct Statics {
        engine::Ref<ZoneManager> instance;
    };
    static ZoneManager* Instance() { return engine::World::CurrentStatics<Statics>().instance.get(); }

    void Start() override;
    // Clip x of `sounds`, two-dimensional, at volume 0.3.
    void PlaySound(int x);
};

} // namespace zarn
