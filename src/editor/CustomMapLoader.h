#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/World.h"

namespace zarn {

// The custom-map loader of a scene. It builds nothing: its presence alone
// says the room plays a custom map.
class CustomMapLoader : public engine::MonoBehaviour {
public:
    // The loaders awake in a world, kept there because the question is asked
    // on every spawn and the answer is nearly always no.
    struct Statics {
        int present = 0;
    };

    static bool inCustomRoom() { return engine::World::CurrentStatics<Statics>().present > 0; }

    void Awake() override {
        awake = true;
        ++world().Statics<Statics>().present;
    }
    void OnDestroy() override {
        if (awake) --world().Statics<Statics>().present;
        awake = false;
    }

private:
    bool awake = false;
};

} // namespace zarn
