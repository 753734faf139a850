#include "rooms/MapInfo.h"

#include "rooms/NetworkManager.h"

namespace zarn {

void MapInfo::Start() {
    constexpr bool canSpawnPlayer = true; // teams decide this once they exist
    if (NetworkManager* network = NetworkManager::instance()) network->OnGameSceneLoad(canSpawnPlayer);
    OnGameSceneLoad().Invoke(canSpawnPlayer);
}

} // namespace zarn
