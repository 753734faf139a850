/*
 * Queues its object's timed destruction at start and, for a molotov, reports the object's name
 * when destroyed.
 */
#include "front/DestoryAfterTime.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "player/PlayerController.h"

namespace zarn {

void DestoryAfterTime::Start() { world().Destroy(gameObject(), afterTime); }

void DestoryAfterTime::OnDestroy() {
    if (isMolotov) PlayerController::OnMolotovEnded(name());
}

} // namespace zarn
