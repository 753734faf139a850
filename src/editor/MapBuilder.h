#pragma once

#include "editor/MapSettings.h"
#include "engine/World.h"

#include <optional>

namespace zarn {

// The map editor. Only whether a playtest runs and the loaded custom map's
// settings (none until one is fetched) are here yet.
class MapBuilder {
public:
    struct Statics {
        bool isPlaytestingRn = false;
        std::optional<MapSettings> currentMapSettings;
    };
    static bool& isPlaytestingRn() { return engine::World::CurrentStatics<Statics>().isPlaytestingRn; }
    static const MapSettings* currentMapSettings() {
        const auto& settings = engine::World::CurrentStatics<Statics>().currentMapSettings;
        return settings ? &*settings : nullptr;
    }
};

} // namespace zarn
