#include "engine/RoutineScheduler.h"

#include "engine/Time.h"

#include <algorithm>

namespace engine {

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(const std::shared_ptr<ObjectAnchor>& owner, Routine::Handle h) {
    if (!h) return {};
    h.promise().owner = owner;
    slots.push_back({++lastId, owner, h, time.frameCount});
    RoutineHandle id{lastId};
    if (!Step(slots.back())) {
        // Find it again: the routine may have started others meanwhile.
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i].id == id.id) Kill(i);
        return {};
    }
    return id;
}

bool RoutineScheduler::Step(Slot& slot) {
    int id = slot.id;
    Routine::Handle h = slot.handle;
    int outer = running;
    bool outerStop = stopRunning;
    running = id;
    stopRunning = false;
    h.promise().wait = {};
    ++resumeDepth;
    h.resume();
    --resumeDepth;
    bool stopped = stopRunning;
    running = outer;
    stopRunning = outerStop;
    // `slot` may have moved while the routine ran; look it up by id.
    for (auto& s : slots) {
        if (s.id != id) continue;
        s.suspendedFrame = time.frameCount;
        return !(stopped || s.handle.done());
    }
    return false;
}

void RoutineScheduler::Kill(size_t index) {
    Slot& s = slots[index];
    if (s.dead) return;
    s.dead = true;
    Routine::Handle h = s.handle;
    s.handle = {};
    if (h) h.destroy();
    if (resumeDepth == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(slots, [](const Slot& s) { return s.dead; });
}

void RoutineScheduler::Stop(RoutineHandle id) {
    if (!id) return;
    if (id.id == running) {
        stopRunning = true;
        return;
    }
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].id == id.id && !slots[i].dead) Kill(i);
}

// Both walk the list with compaction held back, so no routine is skipped (and
// leaked) by the list closing up under the walk.
void RoutineScheduler::StopAllOf(const ObjectAnchor* owner) {
    ++resumeDepth;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].owner.get() != owner || slots[i].dead) continue;
        if (slots[i].id == running) stopRunning = true;
        else Kill(i);
    }
    if (--resumeDepth == 0) Compact();
}

void RoutineScheduler::StopAll() {
    ++resumeDepth;
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].dead) Kill(i);
    if (--resumeDepth == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle id) const {
    return std::any_of(slots.begin(), slots.end(), [&](const Slot& s) { return s.id == id.id && !s.dead; });
}

int RoutineScheduler::RunningCount() const {
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.dead; }));
}

void RoutineScheduler::Resume(RoutineWait::Kind kind) {
    size_t count = slots.size();
    ++resumeDepth;
    for (size_t i = 0; i < count && i < slots.size(); ++i) {
        if (slots[i].dead) continue;
        if (!IsAlive(slots[i].owner)) { Kill(i); continue; }
        const RoutineWait& wait = slots[i].handle.promise().wait;
        if (wait.kind != kind) continue;
        if (kind == RoutineWait::Kind::Frame && slots[i].suspendedFrame == time.frameCount) continue;
        if (wait.ready && !wait.ready()) continue;
        int id = slots[i].id;
        if (!Step(slots[i])) {
            for (size_t k = 0; k < slots.size(); ++k)
                if (slots[k].id == id) Kill(k);
        }
    }
    --resumeDepth;
    if (resumeDepth == 0) Compact();
}

} // namespace engine
