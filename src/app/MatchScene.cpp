#include "app/MatchScene.h"

#include "engine/GameObject.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "rooms/MapInfo.h"

namespace zarn {

void BuildMatchScene(engine::World& world) {
    engine::TemplateRegistry::Current().Instantiate("AlltimeUIManager");
    world.CreateGameObject("MapInfo").AddComponent<MapInfo>();
}

} // namespace zarn
