#pragma once

#include "catalogue/GameMode.h"

#include <memory>
#include <vector>

namespace engine {
class World;
}

namespace zarn {

class WeaponCarrierData;

// The shipped catalogue and game modes, read from content/ once per client
// and handed to each scene that carries them. A file that does not load is a
// logged error naming the file and field, and the client goes on without it.
class AuthoredContent {
public:
    static std::shared_ptr<WeaponCarrierData> Catalogue(engine::World& world);
    static const std::vector<GameModePtr>& Modes(engine::World& world);

private:
    struct Loaded;
    static Loaded& For(engine::World& world);
};

} // namespace zarn
