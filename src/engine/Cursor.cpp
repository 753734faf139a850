/*
 * Every static call works on the Cursor held in the current world's statics.
 */
#include "engine/Cursor.h"

#include "engine/World.h"

namespace engine {

Cursor& Cursor::Current() { return World::CurrentStatics<Cursor>(); }

CursorLockMode Cursor::lockState() { return Current().mode; }
void Cursor::SetLockState(CursorLockMode value) { Current().mode = value; }
bool Cursor::visible() { return Current().isVisible; }
void Cursor::SetVisible(bool value) { Current().isVisible = value; }
Event<>& Cursor::lockLost() { return Current().lostEvent; }

void Cursor::SimulateLockLost() {
    Cursor& cursor = Current();
    if (cursor.mode != CursorLockMode::Locked) return;
    // The new state is set before the event is raised, so a handler that locks the cursor again
    // keeps its lock.
    cursor.mode = CursorLockMode::None;
    cursor.isVisible = true;
    cursor.lostEvent.Invoke();
}

} // namespace engine
