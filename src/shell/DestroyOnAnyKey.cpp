/*
 * Polls input once per frame and asks the world to destroy the object; requestedToDestroy keeps
 * later updates from asking again.
 */
#include "shell/DestroyOnAnyKey.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"

namespace zarn {

void DestroyOnAnyKey::Start() { requestedToDestroy = false; }

void DestroyOnAnyKey::Update() {
    if (requestedToDestroy) return;
    const engine::Input& input = engine::Input::Current();
    if (!input.anyKeyDown && input.touchCount <= 0) return;
    requestedToDestroy = true;
    world().Destroy(gameObject());
}

} // namespace zarn
