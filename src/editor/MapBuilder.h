#pragma once

#include "editor/MapSettings.h"
#include "engine/World.h"

#include <optional>

namespace zarn {

// The map editor's state that a match reads: whether a playtest runs, and the
// loaded custom map's settings (none while no map was fetched).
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
