#include "player/RestartSceneTrigger.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "services/realtime/NetworkView.h"

namespace zarn {

void RestartSceneTrigger::OnTriggerEnter(engine::Collider& other) {
    // Every copy of every player passes through; only the local player's own object restarts this client.
    services::realtime::NetworkView* view = other.GetComponentInParent<services::realtime::NetworkView>();
    if (!view || !view->IsMine()) return;
    engine::SceneManager& scenes = world().scenes();
    scenes.LoadScene(scenes.GetActiveScene().name);
}

} // namespace zarn
