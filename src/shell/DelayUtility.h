#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

#include <functional>
#include <queue>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace zarn {

// Runs an action after a delay of game time. The wait runs on a delay object kept
// across scene loads, so a delay outlives the scene that asked for it; idle delay
// objects wait, inactive, in delayObjectPool and the oldest is reused first.
class DelayUtility {
public:
    // A delay of 0 or less warns and runs the action on the next frame.
    static void Delay(float delayTime, std::function<void()> action);

    // Per-client queue of idle delay objects.
    static std::queue<engine::Ref<engine::GameObject>>& delayObjectPool();

private:
    static engine::GameObject& TakeDelayObject(engine::World& world);
    static engine::Routine IenuDelay(float delayTime, std::function<void()> action,
                                     engine::Ref<engine::GameObject> delayObject);
};

} // namespace zarn
