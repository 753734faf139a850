#include "app/AuthoredContent.h"

#include "catalogue/CatalogueLoader.h"
#include "catalogue/GameModeCatalogue.h"
#include "engine/World.h"
#include "shell/DebugNew.h"

#include <optional>

namespace zarn {

struct AuthoredContent::Loaded {
    std::optional<std::shared_ptr<WeaponCarrierData>> catalogue;
    std::optional<std::vector<GameModePtr>> modes;
};

AuthoredContent::Loaded& AuthoredContent::For(engine::World& world) { return world.Statics<Loaded>(); }

std::shared_ptr<WeaponCarrierData> AuthoredContent::Catalogue(engine::World& world) {
    Loaded& loaded = For(world);
    if (!loaded.catalogue) {
        auto result = CatalogueLoader::LoadDefault();
        if (!result) DebugNew::LogError("The catalogue did not load: " + result.error);
        loaded.catalogue = result ? *result.value : nullptr;
    }
    return *loaded.catalogue;
}

const std::vector<GameModePtr>& AuthoredContent::Modes(engine::World& world) {
    Loaded& loaded = For(world);
    if (!loaded.modes) {
        auto result = GameModeCatalogue::LoadDefault();
        if (!result) DebugNew::LogError("The game modes did not load: " + result.error);
        loaded.modes = result ? std::move(*result.value) : std::vector<GameModePtr>{};
    }
    return *loaded.modes;
}

} // namespace zarn
