/*
 * Keeps started coroutines in a vector of slots and resumes them in start order. Start and Resume
 * both go through Step, which runs a routine to its next suspension and copies its new wait into
 * the slot; when Step returns false, the caller finds the slot again by id and kills it. Kill
 * destroys the coroutine frame, but the slot is only erased once resumeDepth is back at zero, so
 * indexes hold during nested calls.
 */
#include "engine/RoutineScheduler.h"

#include "engine/Time.h"

#include <algorithm>

namespace engine {

RoutineScheduler::~RoutineScheduler() { StopAll(); }

// Takes over the handle: Kill later destroys its frame. Ids count up from 1, so 0 can stand for
// "none" in `running`.
RoutineHandle RoutineScheduler::Start(const std::shared_ptr<ObjectAnchor>& owner, Routine::Handle h) {
    if (!h) return {};
    h.promise().owner = owner;
    slots.push_back({++lastId, owner, h, time.frameCount});
    if (owner) ++owner->routines;
    RoutineHandle id{lastId};
    if (!Step(slots.back())) {
        // Find it again: the routine may have started others meanwhile.
        if (Slot* s = Find(id.id)) Kill(static_cast<size_t>(s - slots.data()));
        return {};
    }
    return id;
}

// Slots stay in the order of their ids (each new one has the largest, and
// compaction keeps the order), so an id is found by halving.
RoutineScheduler::Slot* RoutineScheduler::Find(int id) {
    // With ids 1, 4, 7 and 5 wanted, the search lands on 7 and the equality test turns that into
    // null. Dead slots are still found until compaction, so callers check `dead`.
    auto it = std::lower_bound(slots.begin(), slots.end(), id, [](const Slot& s, int wanted) { return s.id < wanted; });
    return it != slots.end() && it->id == id ? &*it : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::Find(int id) const {
    return const_cast<RoutineScheduler*>(this)->Find(id);
}

// Saves and restores `running` and `stopRunning` around the resume, because a routine may start
// another one and so nest a second Step inside this one.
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
    Slot* s = Find(id);
    if (!s) return false;
    s->suspendedFrame = time.frameCount;
    if (stopped || !s->handle || s->handle.done()) return false;
    const RoutineWait& wait = s->handle.promise().wait;
    s->kind = wait.kind;
    s->clock = wait.clock;
    s->hasReady = static_cast<bool>(wait.ready);
    s->due = wait.due;
    s->summed = 0;
    return true;
}

// Marks the slot dead and empties its handle before destroying the frame, so a destructor in the
// frame that comes back here for the same routine returns at once.
void RoutineScheduler::Kill(size_t index) {
    Slot& s = slots[index];
    if (s.dead) return;
    s.dead = true;
    if (s.owner) --s.owner->routines;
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
    // A routine cannot have its frame destroyed while it executes, so a self-stop only sets a
    // flag; Step then reports it finished at its next suspension.
    if (id.id == running) {
        stopRunning = true;
        return;
    }
    if (Slot* s = Find(id.id); s && !s->dead) Kill(static_cast<size_t>(s - slots.data()));
}

// Both walk the list with compaction held back, so no routine is skipped (and
// leaked) by the list closing up under the walk.
void RoutineScheduler::StopAllOf(const ObjectAnchor* owner) {
    if (!owner || owner->routines == 0) return;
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
    const Slot* s = Find(id.id);
    return s && !s->dead;
}

int RoutineScheduler::RunningCount() const {
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.dead; }));
}

void RoutineScheduler::Resume(RoutineWait::Kind kind) {
    // The count is taken up front, so routines started during this pass are not resumed by it.
    size_t count = slots.size();
    ++resumeDepth;
    for (size_t i = 0; i < count && i < slots.size(); ++i) {
        Slot& slot = slots[i];
        if (slot.dead) continue;
        if (!IsAlive(slot.owner)) { Kill(i); continue; }
        if (slot.kind != kind) continue;
        // A routine that suspended in this frame waits for the next one.
        if (kind == RoutineWait::Kind::Frame && slot.suspendedFrame == time.frameCount) continue;
        if (slot.clock == RoutineWait::Clock::Game && time.preciseTime < slot.due - 1e-9) continue;
        if (slot.clock == RoutineWait::Clock::Real && time.preciseUnscaledTime < slot.due - 1e-9) continue;
        // Adds up frame deltas instead of comparing clocks: due 0.05 with deltas of 0.02 passes on
        // the third pass, at 0.06.
        if (slot.clock == RoutineWait::Clock::Summed) {
            slot.summed += time.deltaTime;
            if (slot.summed < static_cast<float>(slot.due)) continue;
        }
        if (slot.hasReady && !slot.handle.promise().wait.ready()) continue;
        // Indexes the vector afresh, since ready() may have started a routine and moved the slots.
        int id = slots[i].id;
        if (!Step(slots[i])) {
            if (Slot* s = Find(id)) Kill(static_cast<size_t>(s - slots.data()));
        }
    }
    --resumeDepth;
    if (resumeDepth == 0) Compact();
}

} // namespace engine
