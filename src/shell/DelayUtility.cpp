#include "shell/DelayUtility.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/World.h"

namespace zarn {

namespace {

// Runs the delay routines; a delay object carries nothing else.
class DelayRunner final : public engine::MonoBehaviour {};

struct DelayUtilityStatics {
    std::queue<engine::Ref<engine::GameObject>> delayObjectPool;
};

std::queue<engine::Ref<engine::GameObject>>& PoolOf(engine::World& world) {
    return world.Statics<DelayUtilityStatics>().delayObjectPool;
}

} // namespace

std::queue<engine::Ref<engine::GameObject>>& DelayUtility::delayObjectPool() {
    return PoolOf(engine::World::Require());
}

void DelayUtility::Delay(float delayTime, std::function<void()> action) {
    // Still run: a caller that computed no delay wants the action soon, not never.
    if (!(delayTime > 0)) engine::Debug::LogWarning("Delay time should be greater than 0.");
    engine::GameObject& delayObject = TakeDelayObject(engine::World::Require());
    delayObject.GetComponent<DelayRunner>()->StartCoroutine(IenuDelay(delayTime, std::move(action), delayObject));
}

engine::GameObject& DelayUtility::TakeDelayObject(engine::World& world) {
    auto& pool = PoolOf(world);
    while (!pool.empty()) {
        engine::Ref<engine::GameObject> pooled = pool.front();
        pool.pop();
        if (!pooled) continue;
        pooled->SetActive(true);
        return *pooled;
    }
    // In the editor a delay object is hidden from the scene's object list; the
    // engine here has no such list, so it is an ordinary object.
    engine::GameObject& made = world.CreateGameObject("DelayObject");
    world.DontDestroyOnLoad(made);
    made.AddComponent<DelayRunner>();
    return made;
}

engine::Routine DelayUtility::IenuDelay(float delayTime, std::function<void()> action,
                                        engine::Ref<engine::GameObject> delayObject) {
    if (delayTime > 0) co_await engine::WaitForSeconds{delayTime};
    else co_await engine::NextFrame{};
    if (action) action();
    if (!delayObject) co_return;
    delayObject->SetActive(false);
    PoolOf(delayObject->world()).push(delayObject);
}

} // namespace zarn
