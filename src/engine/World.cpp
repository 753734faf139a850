/*
 * Runs one world: it owns the game objects, drives their behaviours through the phases of a frame
 * and carries out queued starts and destroys at set places in Step. Attached components enter type
 * lists and registered behaviours enter phase lists; removing a component only marks these lists,
 * and they are swept on a later use. Step leaves its world current on the thread, while
 * CreateGameObject, DestroyImmediate and Quit switch the current world only for as long as they
 * run.
 */
#include "engine/World.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/PhysicsScene.h"
#include "engine/PlayerPrefs.h"
#include "engine/Rigidbody.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// Type lists are kept in (object, component) creation order.
constexpr auto EntryBefore = [](const auto& e, std::pair<uint64_t, uint64_t> k) {
    // The object's number decides first: (2, 9) comes before (3, 1).
    return std::pair(e.objectOrder, e.componentOrder) < k;
};
// One per thread, so worlds on different threads do not change each other's current world.
thread_local World* currentWorld = nullptr;
}

// The parameter is moved away first, so the members after it read the stored options, which must
// therefore stay declared ahead of them.
World::World(WorldOptions opts)
    : options(std::move(opts)),
      rng(options.seed),
      preferences(options.dataFolder.empty()
                      ? std::make_unique<PlayerPrefs>()
                      : std::make_unique<PlayerPrefs>(std::filesystem::path(options.dataFolder) / "prefs.json")) {
    app.isDebugBuild = options.isDebugBuild;
    app.persistentDataPath = options.dataFolder;
    // Only a thread without a current world takes this one by itself; otherwise MakeCurrent or
    // Step has to make it current.
    if (!currentWorld) currentWorld = this;
    if (!preferences->LoadError().empty()) {
        World* previous = currentWorld;
        currentWorld = this;
        Debug::LogWarning("Preferences could not be read and start empty: " + preferences->LoadError());
        currentWorld = previous;
    }
}

World::~World() {
    World* previous = currentWorld;
    currentWorld = this;
    // Routines end before the objects they may work on. Roots then go newest first, each taking
    // its children along, and the memory is released only after all handlers have run.
    routineScheduler.StopAll();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject& obj = **it;
        if (!obj.destroyed && !obj.transform().parent()) DestroyNow(obj);
    }
    // Everything goes: no list need follow the components out one by one.
    tornDown = true;
    typeLists.clear();
    listedTypes.clear();
    listsByMadeAs.clear();
    listsByMadeAsKnown.clear();
    objects.clear();
    staticsBySlot.clear(); // what a dying statics asks for is looked up (or made) as before
    // Statics go in reverse of their order while the hooks still exist, so the web router's
    // destructor can remove its own.
    for (auto it = staticsOrder.rbegin(); it != staticsOrder.rend(); ++it) statics.erase(*it);
    currentWorld = previous == this ? nullptr : previous;
}

World* World::Current() { return currentWorld; }

size_t World::NextStaticsSlot() {
    // Shared by all worlds and threads, hence atomic; the slots count up from 0.
    static std::atomic<size_t> last{0};
    return last++;
}

World& World::Require() {
    if (!currentWorld) {
        std::fprintf(stderr, "engine: no current world\n");
        std::abort();
    }
    return *currentWorld;
}

void World::MakeCurrent() { currentWorld = this; }

Time& Time::Current() { return World::Require().time(); }
Application& Application::Current() { return World::Require().application(); }
Input& Input::Current() { return World::Require().input(); }
SceneManager& SceneManager::Current() { return World::Require().scenes(); }

// The world owns the object. Growth of the list moves only the pointers, so the reference holds
// until a destroyed object is erased.
GameObject& World::CreateGameObject(std::string objectName) {
    World* previous = currentWorld;
    currentWorld = this;
    objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(objectName))));
    GameObject& obj = *objects.back();
    obj.sceneIndex = sceneManager.GetActiveScene().buildIndex;
    currentWorld = previous;
    return obj;
}

// Builds a type's list on the first request by walking all objects; from then on ComponentAttached
// and ComponentDetached keep it up to date. Holes are swept here, so the list has no null entries
// when it is returned, though a later detach can leave one.
const std::vector<World::TypeEntry>& World::ListOf(int typeId, bool (*matches)(Component*)) const {
    const auto index = static_cast<size_t>(typeId);
    if (index >= typeLists.size()) typeLists.resize(index + 1);
    std::unique_ptr<TypeList>& list = typeLists[index];
    if (!list) {
        list = std::make_unique<TypeList>();
        list->matches = matches;
        for (auto& obj : objects)
            for (auto& c : obj->components)
                if (matches(c.get())) list->entries.push_back({obj->order, c->order, c.get()});
        listedTypes.push_back(typeId);
        // The cached answers of ListsOf lack the new type and must be worked out again.
        listsByMadeAsKnown.assign(listsByMadeAsKnown.size(), false);
    } else if (list->holes > 0) {
        std::erase_if(list->entries, [](const TypeEntry& e) { return !e.component; });
        list->holes = 0;
    }
    return list->entries;
}

// Remembers for each madeAs value which lists take such a component, which relies on components
// with the same value matching the same types.
const std::vector<int>& World::ListsOf(Component& c) const {
    if (c.madeAs < 0) return listedTypes; // made some other way: every list is asked
    const auto made = static_cast<size_t>(c.madeAs);
    if (made >= listsByMadeAs.size()) {
        listsByMadeAs.resize(made + 1);
        listsByMadeAsKnown.resize(made + 1, false);
    }
    if (!listsByMadeAsKnown[made]) {
        std::vector<int>& lists = listsByMadeAs[made];
        lists.clear();
        for (int typeId : listedTypes)
            if (typeLists[static_cast<size_t>(typeId)]->matches(&c)) lists.push_back(typeId);
        listsByMadeAsKnown[made] = true;
    }
    return listsByMadeAs[made];
}

bool World::Counts(const Component& c, bool includeInactive) const {
    const GameObject& obj = c.gameObject();
    return !obj.destroyed && (includeInactive || obj.activeInHierarchy());
}

void World::ComponentAttached(Component& c) {
    c.order = ++lastComponentOrder;
    const std::pair key(c.gameObject().order, c.order);
    for (int typeId : ListsOf(c)) {
        TypeList& list = *typeLists[static_cast<size_t>(typeId)];
        // Matters for a component with a negative madeAs, which is given every list.
        if (!list.matches(&c)) continue;
        // Usually the newest object's, so the end; a component added to an older object goes between.
        if (list.entries.empty() || EntryBefore(list.entries.back(), key)) {
            list.entries.push_back({key.first, key.second, &c});
        } else {
            auto at = std::lower_bound(list.entries.begin(), list.entries.end(), key, EntryBefore);
            list.entries.insert(at, {key.first, key.second, &c});
        }
    }
    if (detail::ComponentAs<Camera>(&c)) camerasDirty = true;
    // Moves on at each attach and detach of a Rigidbody, so a changed value tells that the set of
    // bodies changed.
    if (detail::ComponentAs<Rigidbody>(&c)) ++bodyEpoch;
}

void World::ComponentDetached(Component& c) {
    // In teardown the type lists are already cleared, and indexing them would read past their end.
    if (tornDown) return;
    const std::pair key(c.gameObject().order, c.order);
    for (int typeId : ListsOf(c)) {
        TypeList& list = *typeLists[static_cast<size_t>(typeId)];
        if (!list.matches(&c)) continue;
        auto at = std::lower_bound(list.entries.begin(), list.entries.end(), key, EntryBefore);
        if (at != list.entries.end() && at->component == &c) {
            // The entry keeps its order numbers, so the list stays sorted for binary search and no
            // other entry shifts.
            at->component = nullptr;
            ++list.holes;
        }
    }
    if (detail::ComponentAs<Camera>(&c)) camerasDirty = true;
    if (detail::ComponentAs<Rigidbody>(&c)) ++bodyEpoch;
    if (auto* b = detail::ComponentAs<MonoBehaviour>(&c)) {
        runnable[b->runSlot] = 0;
        // The slot may go to a new behaviour while old phase entries still carry it. Marking the
        // phases dirty makes ForEachActiveBehaviour go by the refs until those entries are swept.
        freeRunSlots.push_back(b->runSlot);
        phaseListsDirty = kUpdatePhase | kFixedUpdatePhase | kLateUpdatePhase | kEveryPhase;
    }
}

// Takes the first enabled camera tagged MainCamera as main, and as the other the first enabled one
// without a target texture met up to there. Without a tagged camera the main one stays null.
void World::FindCameras() {
    mainCamera = anyCamera = nullptr;
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (!camera->enabled()) continue;
        // A camera drawing into a picture is no view of the scene.
        if (!anyCamera && !camera->targetTexture) anyCamera = camera;
        if (camera->CompareTag("MainCamera")) {
            mainCamera = camera;
            break;
        }
    }
    camerasDirty = false;
}

void World::RegisterBehaviour(MonoBehaviour& b) {
    if (freeRunSlots.empty()) {
        b.runSlot = static_cast<uint32_t>(runnable.size());
        runnable.push_back(0);
    } else {
        b.runSlot = freeRunSlots.back();
        freeRunSlots.pop_back();
        runnable[b.runSlot] = 0;
    }
    const Behaviour entry{&b, Ref<MonoBehaviour>(&b), b.runSlot};
    // All lists get the entry at first; a sweep drops it from the phases its lacks bits name.
    behaviours.push_back(entry);
    updaters.push_back(entry);
    fixedUpdaters.push_back(entry);
    lateUpdaters.push_back(entry);
    if (b.gameObject().activeInHierarchy()) {
        // Inside a batch, waking waits for the outermost EndBatch.
        if (batchDepth > 0) pendingWake.emplace_back(&b);
        else Wake(b);
    }
}

// Awake runs once, even for a disabled behaviour, while OnEnable also needs it enabled on an
// active object. The flag is set before the call, so a Wake caused by Awake itself does not repeat
// it.
void World::Wake(MonoBehaviour& b) {
    Ref<MonoBehaviour> ref(&b);
    if (!b.awoken) {
        b.awoken = true;
        b.Awake();
    }
    // Awake may have destroyed or disabled the behaviour or switched its object off, so everything
    // is asked again, beginning with the ref.
    if (ref && b.isEnabled && !b.enableCalled && b.gameObject().activeInHierarchy()) {
        b.MarkEnabled(true);
        if (!b.started) QueueStart(b);
        b.OnEnable();
    }
}

void World::EndBatch() {
    if (--batchDepth > 0) return;
    // Taken out first, because an Awake may open a batch of its own and fill the pending list
    // again.
    auto wake = std::move(pendingWake);
    pendingWake.clear();
    for (auto& ref : wake)
        if (ref && ref->gameObject().activeInHierarchy()) Wake(*ref);
}

// The standard heap keeps its greatest element in front, so ordering by "later" puts the soonest
// there: of 2.0 and 1.5 seconds, 1.5. Equal times go by the order of asking.
bool World::DueLater(const PendingDestroy& a, const PendingDestroy& b) {
    return a.due > b.due || (a.due == b.due && a.order > b.order);
}

// Only queues: a zero or negative delay falls due at the next RunPendingDestroys. The anchor is
// kept instead of the object, so a target that has died by then can be skipped.
void World::Destroy(Object& obj, float delay) {
    pendingDestroys.push_back({obj.Anchor(), clock.preciseTime + std::max(0.0f, delay), ++lastDestroyOrder});
    std::push_heap(pendingDestroys.begin(), pendingDestroys.end(), DueLater);
}

void World::DestroyImmediate(GameObject& obj) {
    World* previous = currentWorld;
    currentWorld = this;
    DestroyNow(obj);
    currentWorld = previous;
    // This frees the object, so the caller's reference is dead afterwards.
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return o->destroyed; });
}

// Runs the disable and destroy handlers over a whole subtree but frees nothing; the callers erase
// the marked objects once their own walks are over.
void World::DestroyNow(GameObject& obj) {
    if (obj.destroyed) return;
    // Children first, so a parent's OnDestroy still sees a consistent hierarchy above it.
    auto children = obj.transform().Children();
    // A copy of the child list is walked, since each child detaches from this parent as it goes.
    for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyNow((*it)->gameObject());
    if (obj.activeInHierarchy()) obj.RunDisableHandlers();
    // Set after the disable handlers and before OnDestroy, so destroying the same object again
    // from OnDestroy returns at once.
    obj.destroyed = true;
    for (auto& c : obj.components) {
        if (auto b = detail::ComponentAs<MonoBehaviour>(c.get())) {
            routineScheduler.StopAllOf(b->Anchor().get());
            timerScheduler.CancelAll(b->Anchor().get());
            // A behaviour whose Awake never ran gets no OnDestroy either.
            if (b->awoken) b->OnDestroy();
        }
    }
    obj.transform().DetachFromParent();
    obj.RefreshActiveInTree();
    ParentChanged();
    camerasDirty = true;
    phaseListsDirty = kUpdatePhase | kFixedUpdatePhase | kLateUpdatePhase | kEveryPhase;
}

void World::DestroyComponentNow(Component& c) {
    GameObject& obj = c.gameObject();
    if (&c == &obj.transform()) return; // an object keeps its transform
    if (auto b = detail::ComponentAs<MonoBehaviour>(&c)) {
        if (b->enableCalled) {
            b->MarkEnabled(false);
            b->OnDisable();
        }
        routineScheduler.StopAllOf(b->Anchor().get());
        timerScheduler.CancelAll(b->Anchor().get());
        if (b->awoken) b->OnDestroy();
    }
    // The lists must let go first, because finding the entry reads the component, and the erase
    // that follows frees it.
    ComponentDetached(c);
    std::erase_if(obj.components, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    phaseListsDirty = kUpdatePhase | kFixedUpdatePhase | kLateUpdatePhase | kEveryPhase;
}

void World::RunPendingDestroys() {
    // The small margin absorbs rounding in the sum of time and delay.
    const double now = clock.preciseTime + 1e-9;
    if (pendingDestroys.empty() || pendingDestroys.front().due > now) return;
    // Destroys asked for while these run wait for the next frame, as before.
    std::vector<PendingDestroy> due = std::move(dueDestroys);
    due.clear();
    while (!pendingDestroys.empty() && pendingDestroys.front().due <= now) {
        std::pop_heap(pendingDestroys.begin(), pendingDestroys.end(), DueLater);
        due.push_back(std::move(pendingDestroys.back()));
        pendingDestroys.pop_back();
    }
    // The heap yields them by due time, but they run in the order of asking: a destroy asked first
    // with a delay of 0.02 goes before one asked second with 0.01 when both fall due in one frame.
    std::sort(due.begin(), due.end(), [](const PendingDestroy& a, const PendingDestroy& b) { return a.order < b.order; });
    for (auto& d : due) {
        Object* target = d.target->target;
        if (!target) continue;
        if (auto obj = dynamic_cast<GameObject*>(target)) DestroyNow(*obj);
        else if (auto comp = dynamic_cast<Component*>(target)) DestroyComponentNow(*comp);
    }
    due.clear();
    // Gives the emptied vector back so the next frame can reuse its storage.
    dueDestroys = std::move(due);
    // Freed only now, so an object queued twice is still there to turn the second destroy away.
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return o->destroyed; });
}

// Marks the whole tree from its root, since DestroySceneObjects decides at the root and a
// destroyed root takes its children along.
void World::DontDestroyOnLoad(GameObject& obj) {
    Transform& root = obj.transform().root();
    std::vector<Transform*> stack{&root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().dontDestroyOnLoad = true;
        for (Transform* c : t->Children()) stack.push_back(c);
    }
}

void World::DestroySceneObjects() {
    for (auto& obj : objects)
        if (!obj->destroyed && !obj->dontDestroyOnLoad && !obj->transform().parent()) DestroyNow(*obj);
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return o->destroyed; });
}

// Walks in creation order, so the oldest of several objects with the same name is found.
GameObject* World::Find(const std::string& objectName, bool includeInactive) const {
    for (auto& obj : objects)
        if (!obj->destroyed && obj->name() == objectName && (includeInactive || obj->activeInHierarchy()))
            return obj.get();
    return nullptr;
}

int World::AddHook(Phase phase, std::function<void()> fn) {
    hooks.push_back({++lastHookId, phase, std::move(fn)});
    return lastHookId;
}

void World::RemoveHook(int id) {
    std::erase_if(hooks, [id](const Hook& h) { return h.id == id; });
}

void World::RunHooks(Phase phase) {
    // Hooks may add or remove hooks, so a copy is walked: one added meanwhile waits for the next
    // run, and one removed meanwhile still runs this time.
    auto snapshot = hooks;
    for (auto& h : snapshot)
        if (h.phase == phase) h.fn();
}

// Calls f on the running behaviours of a phase in the order they registered, checking each just
// before its turn because an earlier one may have disabled or destroyed it.
template <class F>
void World::ForEachActiveBehaviour(unsigned char phase, F&& f) {
    std::vector<Behaviour>& list = phase == kUpdatePhase        ? updaters
                                   : phase == kFixedUpdatePhase ? fixedUpdaters
                                   : phase == kLateUpdatePhase  ? lateUpdaters
                                                                : behaviours;
    // Clearing the bit lets a removal during the walk set it again, which switches the remaining
    // entries from the table to the refs.
    if (phaseListsDirty & phase) {
        std::erase_if(list, [phase](const Behaviour& e) { return !e.ref || (e.ref->lacks & phase); });
        phaseListsDirty &= static_cast<unsigned char>(~phase);
    }
    // Behaviours added meanwhile wait for the next phase; the list only grows
    // here (dead entries go at the start of a phase), so indexes stay valid.
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        MonoBehaviour* b;
        if (phaseListsDirty & phase) {
            b = list[i].ref.get();
            if (!b || !b->enableCalled || b->gameObject().destroyed) continue;
        } else {
            // Nothing died since the list was swept: the packed table answers.
            if (!runnable[list[i].slot]) continue;
            b = list[i].raw;
            if (b->gameObject().destroyed) continue;
        }
        f(*b);
    }
}

// Keeps the queue in creation order with one entry per behaviour: with 3 and 7 queued, 5 goes
// between them, and a second 7 is ignored.
void World::QueueStart(MonoBehaviour& b) {
    const uint64_t order = b.order;
    if (pendingStarts.empty() || pendingStarts.back().order < order) {
        pendingStarts.push_back({order, Ref<MonoBehaviour>(&b)});
        return;
    }
    auto at = std::lower_bound(pendingStarts.begin(), pendingStarts.end(), order,
                               [](const PendingStart& p, uint64_t o) { return p.order < o; });
    if (at != pendingStarts.end() && at->order == order) return;
    pendingStarts.insert(at, {order, Ref<MonoBehaviour>(&b)});
}

void World::RunStarts() {
    // As a walk over every behaviour would: creation order; one made meanwhile
    // waits for the next frame, one woken meanwhile starts in this pass when it
    // comes later in that order than the one that woke it.
    const uint64_t madeBefore = lastComponentOrder;
    uint64_t cursor = 0;
    for (;;) {
        // Start can change the queue, so the place is found anew from the last number handled.
        // With 3 and 7 queued, a Start of 3 that wakes an older-made 5 lets 5 run next, while a
        // woken 2 waits for the next frame.
        auto next = std::upper_bound(pendingStarts.begin(), pendingStarts.end(), cursor,
                                     [](uint64_t c, const PendingStart& p) { return c < p.order; });
        if (next == pendingStarts.end() || next->order > madeBefore) break;
        cursor = next->order;
        MonoBehaviour* b = next->behaviour.get();
        if (!b || b->started || !b->enableCalled || b->gameObject().destroyed) continue;
        b->started = true;
        b->Start();
    }
    // A behaviour disabled before its start comes back when it is woken again.
    std::erase_if(pendingStarts, [](const PendingStart& p) {
        const MonoBehaviour* b = p.behaviour.get();
        return !b || b->started || !b->enableCalled || b->gameObject().destroyed;
    });
}

void World::Step(float dt) {
    currentWorld = this;
    sceneManager.LoadPending();
    clock.Advance(dt);

    RunHooks(Phase::Input);

    float frameDelta = clock.deltaTime;
    // Catches fixed time up with the frame: with a step of 0.02 and 0.05 seconds passed since
    // zero, it runs at 0.02 and 0.04 and leaves the rest for later frames. A short frame may run
    // no step. The margin keeps rounding from putting off a step that is due.
    while (clock.fixedTime + clock.fixedDeltaTime <= clock.preciseTime + 1e-6) {
        clock.fixedTime += clock.fixedDeltaTime;
        // Code that reads deltaTime sees the fixed step inside this loop; the frame's own value is
        // put back after it.
        clock.deltaTime = clock.fixedDeltaTime;
        ForEachActiveBehaviour(kFixedUpdatePhase, [](MonoBehaviour& b) {
            // Starts run later in Step, so a behaviour gets its first FixedUpdate in a later frame
            // than its Start.
            if (b.started) b.FixedUpdate();
        });
        Statics<PhysicsScene>().Simulate(clock.fixedDeltaTime);
        RunHooks(Phase::FixedStep);
    }
    clock.deltaTime = frameDelta;

    RunStarts();
    ForEachActiveBehaviour(kUpdatePhase, [](MonoBehaviour& b) {
        if (b.started) b.Update();
    });
    RunHooks(Phase::Update);

    timerScheduler.Run();
    routineScheduler.Resume(RoutineWait::Kind::Frame);

    ForEachActiveBehaviour(kLateUpdatePhase, [](MonoBehaviour& b) {
        if (b.started) b.LateUpdate();
    });
    RunHooks(Phase::LateUpdate);

    routineScheduler.Resume(RoutineWait::Kind::EndOfFrame);
    RunHooks(Phase::EndOfFrame);

    // Destroys come after the behaviour phases, so an object destroyed without delay in Update
    // still gets its LateUpdate. Dispatch follows, so a routine waiting for a web request goes on
    // in the next Step.
    RunPendingDestroys();
    RunHooks(Phase::Dispatch);
    inputState.EndFrame();
}

void World::Quit() {
    World* previous = currentWorld;
    currentWorld = this;
    // The handlers run before the save, so preferences they set are written too; a failed save is
    // only logged.
    ForEachActiveBehaviour(kEveryPhase, [](MonoBehaviour& b) { b.OnApplicationQuit(); });
    if (!preferences->Save())
        Debug::LogError("Preferences could not be saved to " + preferences->File().string() + ": " +
                        preferences->SaveError());
    currentWorld = previous;
}

} // namespace engine
