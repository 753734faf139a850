#pragma once

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/TimerScheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Component;
class GameObject;
class MonoBehaviour;
class PlayerPrefs;
class Object;

// How a client world starts.
struct WorldOptions {
    std::string name = "client";
    std::string dataFolder;   // empty: preferences live in memory only
    bool isDebugBuild = false;
    uint32_t seed = 1;
};

// One running client: its objects and scenes, clock, input, preference store and
// the per-client state of every game class (its "statics"). Several worlds live
// in one process; the one being stepped is World::Current().
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    // The current world; aborts with a message when there is none.
    static World& Require();
    void MakeCurrent();

    // One frame: pending scene load, input, fixed steps (FixedUpdate, then the
    // physics step and its contact messages), Update, timers and routines,
    // LateUpdate, end of frame, deferred destruction, message dispatch.
    void Step(float dt);
    // Raises OnApplicationQuit and saves the preference store.
    void Quit();

    const std::string& name() const { return options.name; }
    Time& time() { return clock; }
    Random& random() { return rng; }
    PlayerPrefs& prefs() { return *preferences; }
    SceneManager& scenes() { return sceneManager; }
    LogBuffer& log() { return logBuffer; }
    Application& application() { return app; }
    Input& input() { return inputState; }
    RoutineScheduler& routines() { return routineScheduler; }
    TimerScheduler& timers() { return timerScheduler; }

    // The per-client instance of T, made on first use and kept for the world's life.
    template <class T>
    T& Statics() {
        const size_t slot = StaticsSlot<T>();
        if (slot < staticsBySlot.size() && staticsBySlot[slot]) return *static_cast<T*>(staticsBySlot[slot]);
        auto key = std::type_index(typeid(T));
        auto it = statics.find(key);
        if (it == statics.end()) {
            it = statics.emplace(key, std::shared_ptr<void>(std::make_shared<T>())).first;
            staticsOrder.push_back(key);
        }
        if (!tornDown) {
            if (slot >= staticsBySlot.size()) staticsBySlot.resize(slot + 1);
            staticsBySlot[slot] = it->second.get();
        }
        return *static_cast<T*>(it->second.get());
    }

    // The per-client instance of T in the current world: how a game class reaches its statics.
    template <class T>
    static T& CurrentStatics() {
        return Require().Statics<T>();
    }

    // Objects. A new object belongs to the active scene.
    GameObject& CreateGameObject(std::string name);
    // Destroys at the end of the frame, or after `delay` seconds of game time.
    void Destroy(Object& obj, float delay = 0);
    void DestroyImmediate(GameObject& obj);
    void DontDestroyOnLoad(GameObject& obj);
    // First object of that name in creation order.
    GameObject* Find(const std::string& name, bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }

    // While a batch is open, new components wait to wake until it closes, so that
    // everything made together (a scene, a template) exists before any Awake runs.
    void BeginBatch() { ++batchDepth; }
    void EndBatch();

    // Hooks for the service layers, run in the frame at their phase.
    enum class Phase { Input, FixedStep, Update, LateUpdate, EndOfFrame, Dispatch };
    int AddHook(Phase phase, std::function<void()> fn);
    void RemoveHook(int id);

    int NextInstanceId() { return ++lastInstanceId; }

private:
    // A small number per statics type, so that a lookup is an index instead of hashing the type's name.
    static size_t NextStaticsSlot();
    template <class T> static size_t StaticsSlot() {
        static const size_t slot = NextStaticsSlot();
        return slot;
    }

    friend class Camera;
    friend class Collider;
    friend class Component;
    friend class GameObject;
    friend class MonoBehaviour;
    friend class SceneManager;
    friend class Transform;

    // The live components that are a given type, in the order a walk over the
    // objects and their components meets them. A type gets its list on its
    // first lookup; from then on every attach and detach keeps it.
    struct TypeEntry {
        uint64_t objectOrder;
        uint64_t componentOrder;
        Component* component; // nullptr: detached, dropped at the next lookup
    };
    struct TypeList {
        bool (*matches)(Component*);
        std::vector<TypeEntry> entries;
        size_t holes = 0;
    };
    const std::vector<TypeEntry>& ListOf(int typeId, bool (*matches)(Component*)) const;
    // Whether a listed component is one a lookup returns: its object not destroyed, and active unless asked.
    bool Counts(const Component& c, bool includeInactive) const;
    void ComponentAttached(Component& c);
    void ComponentDetached(Component& c);
    void ParentChanged() { ++bodyEpoch; }
    void FindCameras();

    void Wake(MonoBehaviour& b);            // Awake, then OnEnable when active and enabled
    void RegisterBehaviour(MonoBehaviour& b);
    void DestroyNow(GameObject& obj);
    void DestroyComponentNow(class Component& c);
    void RunPendingDestroys();
    void RunStarts();
    void RunHooks(Phase phase);
    // The frame phases' behaviour lists (bits of MonoBehaviour::lacks).
    static constexpr unsigned char kUpdatePhase = 1, kFixedUpdatePhase = 2, kLateUpdatePhase = 4, kEveryPhase = 8;
    template <class F> void ForEachActiveBehaviour(unsigned char phase, F&& f);
    void DestroySceneObjects();

    WorldOptions options;
    Time clock;
    Random rng;
    std::unique_ptr<PlayerPrefs> preferences; // held apart: its header brings <filesystem>
    LogBuffer logBuffer;
    Application app;
    Input inputState;
    RoutineScheduler routineScheduler{clock};
    TimerScheduler timerScheduler{clock};
    SceneManager sceneManager{*this};

    // One byte per live behaviour, set while its OnEnable holds: the frame's
    // loops read this packed table, not every behaviour, to skip the idle ones.
    std::vector<unsigned char> runnable;
    std::vector<uint32_t> freeRunSlots;
    std::vector<std::unique_ptr<GameObject>> objects;
    struct Behaviour {
        MonoBehaviour* raw; // good while the list is not dirty: a destruction marks every list before anything is freed
        Ref<MonoBehaviour> ref;
        uint32_t slot; // in runnable, good while the list is not dirty
    };
    // In creation order: every behaviour, and for each frame phase those that
    // may have a handler for it (dropped once the base handler ran).
    std::vector<Behaviour> behaviours, updaters, fixedUpdaters, lateUpdaters;
    unsigned char phaseListsDirty = 0; // phases whose list holds dead or handler-less entries
    std::vector<Ref<MonoBehaviour>> pendingWake;
    // Woken and not started yet, by component order: the frame's starts visit only these.
    struct PendingStart {
        uint64_t order;
        Ref<MonoBehaviour> behaviour;
    };
    std::vector<PendingStart> pendingStarts;
    void QueueStart(MonoBehaviour& b);
    struct PendingDestroy {
        std::shared_ptr<ObjectAnchor> target;
        double due;
        uint64_t order; // destroys due in one frame run in the order they were asked for
    };
    // A heap, soonest first, so a frame looks only at the destroys that are due.
    std::vector<PendingDestroy> pendingDestroys;
    std::vector<PendingDestroy> dueDestroys;
    static bool DueLater(const PendingDestroy& a, const PendingDestroy& b);
    uint64_t lastDestroyOrder = 0;
    struct Hook {
        int id;
        Phase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks;
    int lastHookId = 0;
    int batchDepth = 0;
    int lastInstanceId = 0;
    uint64_t lastObjectOrder = 0;
    uint64_t lastComponentOrder = 0;
    mutable std::vector<std::unique_ptr<TypeList>> typeLists; // by type id
    mutable std::vector<int> listedTypes;
    // For each type components are made as, the listed types it belongs to:
    // attaching and detaching visit only those. Dropped when a type is listed.
    mutable std::vector<std::vector<int>> listsByMadeAs;
    mutable std::vector<bool> listsByMadeAsKnown;
    const std::vector<int>& ListsOf(Component& c) const;
    bool tornDown = false;
    // Bumped when a rigidbody comes or goes or any object changes parent: a
    // collider's cached body holds while it stays.
    uint64_t bodyEpoch = 1;
    // Camera::main and Camera::FindAnyCamera, found again after a camera, a tag
    // or an object's activity changed.
    bool camerasDirty = true;
    Camera* mainCamera = nullptr;
    Camera* anyCamera = nullptr;

    std::unordered_map<std::type_index, std::shared_ptr<void>> statics;
    std::vector<std::type_index> staticsOrder;
    std::vector<void*> staticsBySlot;
};

namespace detail {
template <class T> bool ComponentIs(Component* c) { return ComponentAs<T>(c) != nullptr; }
template <class T> T* ListedAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
}
} // namespace detail

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const TypeEntry& e : ListOf(detail::ComponentTypeId<T>(), &detail::ComponentIs<T>))
        if (Counts(*e.component, includeInactive)) out.push_back(detail::ListedAs<T>(e.component));
    return out;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const TypeEntry& e : ListOf(detail::ComponentTypeId<T>(), &detail::ComponentIs<T>))
        if (Counts(*e.component, includeInactive)) return detail::ListedAs<T>(e.component);
    return nullptr;
}

} // namespace engine
