/*
 * Flips isOpen when the toggle key goes down, and keeps the first window to wake in the current
 * world's statics, where instance() looks it up.
 */
#include "services/console/ConsoleWindow.h"

#include "engine/Input.h"
#include "engine/World.h"

namespace services::console {

namespace {
struct Statics {
    engine::Ref<ConsoleWindow> instance;
};
} // namespace

ConsoleWindow* ConsoleWindow::instance() { return engine::World::CurrentStatics<Statics>().instance.get(); }

void ConsoleWindow::Awake() {
    Statics& s = engine::World::CurrentStatics<Statics>();
    if (!s.instance) s.instance = this;
}

void ConsoleWindow::OnDestroy() {
    Statics& s = engine::World::CurrentStatics<Statics>();
    // Only the registered window clears the slot, so destroying a second one leaves instance()
    // pointing at the first.
    if (s.instance.get() == this) s.instance = nullptr;
}

void ConsoleWindow::Update() {
    if (engine::Input::Current().GetKeyDown(toggleKey)) isOpen = !isOpen;
}

} // namespace services::console
