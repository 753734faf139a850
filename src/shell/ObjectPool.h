#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

#include <string>
#include <vector>

namespace zarn {

// The idle copies of one template, found by the template's name.
struct PooledObjectInfo {
    std::string lookupString;
    std::vector<engine::Ref<engine::GameObject>> inactiveObjects;
};

/*
  Reuses copies of object templates that come and go every shot (tracers,
  impact marks, effects). A copy of template N is named "N(Clone)" and files
  back under N; a spawned copy belongs to whoever spawned it until it is
  returned, an idle one is inactive and listed in exactly one pool. The pools
  live for the whole run of a client; one manager survives scene loads.
*/
class PoolManager : public engine::MonoBehaviour {
public:
    static constexpr const char* kCloneSuffix = "(Clone)";
    static constexpr const char* kNotPooledWarning = "could not release an object that is not pooled!";
    static constexpr const char* kAlreadyReturnedWarning = "ignored a second return of an object to its pool!";

    static PoolManager* instance();
    static std::vector<PooledObjectInfo>& objectPools();

    // An active copy of the named template at the position and rotation: an
    // idle one when the pool has it, else a new one. Null for an unknown template.
    static engine::GameObject* SpawnObject(const std::string& objectToSpawn, engine::Vector3 spawnPosition,
                                           engine::Quaternion spawnRotation);
    // Hands a copy back after afterSeconds of frame time; a copy destroyed
    // meanwhile is left alone. A copy already idle or already on its way back
    // is not taken twice: the second return only warns.
    static void ReturnObjectToPool(engine::GameObject& who, float afterSeconds);

    void Awake() override;

private:
    struct PendingReturn {
        engine::Ref<engine::GameObject> who;
        engine::RoutineHandle routine;
    };
    struct Statics {
        engine::Ref<PoolManager> instance;
        std::vector<PooledObjectInfo> objectPools;
        std::vector<PendingReturn> pendingReturns;
    };
    // The manager a return runs on; one is made when the scene placed none.
    static PoolManager& RequireInstance();
    static PooledObjectInfo* FindPool(const std::string& lookupString);

    engine::Routine IenuReturn(engine::Ref<engine::GameObject> who, float afterSeconds);
};

} // namespace zarn
