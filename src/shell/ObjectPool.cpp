/*
 * Hands out copies of templates and takes them back for reuse, with the pools, the pending returns
 * and the manager kept in the client's statics. SpawnObject takes the longest idle copy or
 * instantiates one. ReturnObjectToPool runs a routine on the manager that waits, finds the pool
 * from the copy's name, deactivates the copy and lists it as idle. A copy on its way back is
 * tracked in pendingReturns, so a second return is caught before the first has finished.
 */
#include "shell/ObjectPool.h"

#include "engine/GameObject.h"
#include "engine/TemplateRegistry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "shell/DebugNew.h"

#include <algorithm>
#include <cstring>

namespace zarn {

PoolManager* PoolManager::instance() { return engine::World::CurrentStatics<Statics>().instance.get(); }

std::vector<PooledObjectInfo>& PoolManager::objectPools() {
    return engine::World::CurrentStatics<Statics>().objectPools;
}

void PoolManager::Awake() {
    Statics& s = engine::World::CurrentStatics<Statics>();
    // The first manager to wake takes the place and survives scene loads; a later one destroys its
    // own object below.
    if (!s.instance) {
        s.instance = this;
        world().DontDestroyOnLoad(gameObject());
        return;
    }
    if (s.instance.get() != this) world().Destroy(gameObject());
}

PoolManager& PoolManager::RequireInstance() {
    if (PoolManager* existing = instance()) return *existing;
    engine::GameObject& object = engine::World::Require().CreateGameObject("PoolManager");
    return object.AddComponent<PoolManager>();
}

// The pointer leads into the vector of pools, so adding a pool can invalidate it.
PooledObjectInfo* PoolManager::FindPool(const std::string& lookupString) {
    for (PooledObjectInfo& pool : objectPools())
        if (pool.lookupString == lookupString) return &pool;
    return nullptr;
}

engine::GameObject* PoolManager::SpawnObject(const std::string& objectToSpawn, engine::Vector3 spawnPosition,
                                             engine::Quaternion spawnRotation) {
    PooledObjectInfo* pool = FindPool(objectToSpawn);
    if (!pool) {
        objectPools().push_back(PooledObjectInfo{objectToSpawn, {}});
        // Fetched only after push_back, which may have moved the elements.
        pool = &objectPools().back();
    }
    // A copy destroyed while idle would block reuse for good; drop it and try the next.
    auto& idle = pool->inactiveObjects;
    while (!idle.empty() && !idle.front()) idle.erase(idle.begin());

    // A new copy is not listed anywhere until it is returned.
    if (idle.empty())
        return engine::TemplateRegistry::Current().Instantiate(objectToSpawn, spawnPosition, spawnRotation);
    engine::GameObject* copy = idle.front().get();
    // Placed before it is activated, so the copy never becomes active at the spot where it was
    // last used.
    copy->transform().SetPosition(spawnPosition);
    copy->transform().SetRotation(spawnRotation);
    idle.erase(idle.begin());
    copy->SetActive(true);
    return copy;
}

void PoolManager::ReturnObjectToPool(engine::GameObject& who, float afterSeconds) {
    PoolManager& manager = RequireInstance();
    auto& pending = engine::World::CurrentStatics<Statics>().pendingReturns;
    const engine::RoutineScheduler& routines = manager.world().routines();
    // Forgets returns whose copy was destroyed or whose routine has ended, so a stale entry cannot
    // block a later return.
    std::erase_if(pending, [&](const PendingReturn& p) { return !p.who || !routines.IsRunning(p.routine); });
    // A second return would list the copy twice, or take it back from its next owner.
    bool onItsWay = std::any_of(pending.begin(), pending.end(), [&](const PendingReturn& p) { return p.who == &who; });
    if (onItsWay) {
        DebugNew::LogWarning(kAlreadyReturnedWarning);
        return;
    }
    engine::RoutineHandle routine =
        manager.StartCoroutine(manager.IenuReturn(engine::Ref<engine::GameObject>(who), afterSeconds));
    // Without a delay the routine may already be over here, having found no entry to remove;
    // listing it then would leave a stale one.
    if (routines.IsRunning(routine)) pending.push_back({engine::Ref<engine::GameObject>(who), routine});
}

engine::Routine PoolManager::IenuReturn(engine::Ref<engine::GameObject> who, float afterSeconds) {
    if (afterSeconds > 0) co_await engine::WaitForSummedFrameTimes{afterSeconds};
    if (!who) co_return;
    // The entry goes before the exits below, so a return that ends in a warning leaves nothing
    // pending.
    std::erase_if(engine::World::CurrentStatics<Statics>().pendingReturns,
                  [&](const PendingReturn& p) { return p.who == who; });

    const std::string& name = who->name();
    const size_t suffixLength = std::strlen(kCloneSuffix);
    // "Tracer(Clone)" has 13 characters and the suffix 7, so the first 6, "Tracer", are looked up.
    // The size check keeps the unsigned subtraction from wrapping on a shorter name.
    PooledObjectInfo* pool =
        name.size() >= suffixLength ? FindPool(name.substr(0, name.size() - suffixLength)) : nullptr;
    if (!pool) {
        DebugNew::LogWarning(kNotPooledWarning);
        co_return;
    }
    auto& idle = pool->inactiveObjects;
    // Catches a copy that is already idle, which pendingReturns no longer knows about.
    if (std::find(idle.begin(), idle.end(), who) != idle.end()) {
        DebugNew::LogWarning(kAlreadyReturnedWarning);
        co_return;
    }
    who->SetActive(false);
    // Added at the end while spawning takes from the front, so idle copies are reused in the order
    // they came back.
    idle.push_back(who);
}

} // namespace zarn
