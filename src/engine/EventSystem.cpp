/*
 * Sends pointer events up the transform chain and tracks the pressed and selected objects. Each
 * pointer call ends in Deliver, which checks that the target can be reached and then climbs from
 * it until a handler accepts the event. Click makes up to three deliveries and then moves the
 * selection. Handlers may destroy objects along the way, so what must outlast a callback is held
 * in a Ref and tested again.
 */
#include "engine/EventSystem.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Selectable.h"
#include "engine/World.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

// Handlers run with their own world current, whichever world the caller is in.
class WorldScope {
public:
    explicit WorldScope(World& world) : previous(World::Current()) { world.MakeCurrent(); }
    ~WorldScope() {
        // When no world was current before, there is nothing to restore and the handler's world
        // stays current.
        if (previous) previous->MakeCurrent();
    }
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    World* previous;
};

struct Listener {
    Ref<Component> component;
    PointerHandler* handler;
};

// The list is built before any handler runs, so a handler that adds or removes components does not
// disturb the loop over them. A PointerHandler that is not a MonoBehaviour is listed without an
// enabled check.
std::vector<Listener> ListenersOn(const GameObject& obj) {
    std::vector<Listener> out;
    for (auto& c : obj.Components()) {
        auto handler = detail::ComponentAs<PointerHandler>(c.get());
        if (!handler) continue;
        auto behaviour = detail::ComponentAs<MonoBehaviour>(c.get());
        if (behaviour && !behaviour->isActiveAndEnabled()) continue;
        out.push_back({Ref<Component>(c.get()), handler});
    }
    return out;
}

bool BlocksPointer(const Listener& l) {
    auto selectable = l.component ? detail::ComponentAs<Selectable>(l.component.get()) : nullptr;
    return selectable && !selectable->IsInteractable();
}

template <class F>
void ForEachSelectable(GameObject& obj, F&& f) {
    // Refs are gathered first because one callback may destroy a Selectable whose turn is still to
    // come.
    std::vector<Ref<Selectable>> selectables;
    for (Selectable* s : obj.GetComponents<Selectable>()) selectables.emplace_back(s);
    for (auto& s : selectables)
        if (s) f(*s);
}

} // namespace

EventSystem& EventSystem::Current() { return World::CurrentStatics<EventSystem>(); }

void EventSystem::SetSelectedGameObject(GameObject* obj) {
    if (selected.get() == obj) return;
    // The selection changes before any callback runs, so OnDeselect already sees the new one. If
    // OnDeselect selects something else, the test further down skips OnSelect for obj.
    Ref<GameObject> previous = std::exchange(selected, Ref<GameObject>(obj));
    if (previous) {
        WorldScope scope(previous->world());
        ForEachSelectable(*previous, [](Selectable& s) { s.OnDeselect(); });
    }
    if (obj && selected == obj) {
        WorldScope scope(obj->world());
        ForEachSelectable(*obj, [](Selectable& s) { s.OnSelect(); });
    }
}

bool EventSystem::Reachable(const GameObject& target) {
    if (!target.activeInHierarchy()) return false;
    // One blocking group on the target or anywhere above it is enough; a group nested below cannot
    // open the way again.
    for (const Transform* t = &target.transform(); t; t = t->parent())
        for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>())
            if (!group->interactable || !group->blocksRaycasts) return false;
    return true;
}

EventSystem::Delivery EventSystem::Deliver(GameObject& target, Callback callback, Vector2 position) {
    if (!Reachable(target)) return {true, {}};
    PointerEventData data;
    data.position = position;
    data.pointerPress = pressed;
    WorldScope scope(target.world());
    for (Transform* t = &target.transform(); t; t = t->parent()) {
        GameObject& obj = t->gameObject();
        auto listeners = ListenersOn(obj);
        if (listeners.empty()) continue;
        // All listeners are checked before the first one runs, so a Selectable that is not
        // interactable also silences the other handlers on its object and ends the climb.
        for (auto& l : listeners)
            if (BlocksPointer(l)) return {true, {}};
        Ref<GameObject> handledBy;
        for (auto& l : listeners) {
            if (!l.component) continue;
            // Cleared before each call so that a refusal of an earlier event does not count for
            // this one. One listener that leaves it false is enough to make this object the
            // handler.
            l.handler->declined = false;
            (l.handler->*callback)(data);
            if (!l.handler->declined) handledBy = &obj;
        }
        // A handler may have destroyed the object; nothing above it is visited then.
        if (handledBy) return {false, handledBy};
    }
    return {};
}

void EventSystem::Enter(GameObject& target, Vector2 position) {
    Deliver(target, &PointerHandler::OnPointerEnter, position);
}

void EventSystem::Exit(GameObject& target, Vector2 position) {
    Deliver(target, &PointerHandler::OnPointerExit, position);
}

void EventSystem::Down(GameObject& target, Vector2 position) {
    pressed = &target;
    Deliver(target, &PointerHandler::OnPointerDown, position);
}

void EventSystem::Up(GameObject& target, Vector2 position) {
    Deliver(target, &PointerHandler::OnPointerUp, position);
    // Reset only after the delivery, so OnPointerUp still gets the pressed object in its event
    // data.
    pressed.Reset();
}

void EventSystem::Click(GameObject& target, Vector2 position) {
    Ref<GameObject> tapped(target);
    pressed = tapped;
    Deliver(target, &PointerHandler::OnPointerDown, position);
    if (tapped) Deliver(*tapped, &PointerHandler::OnPointerUp, position);
    // A target destroyed by an earlier step counts as dropped, which leaves the selection alone. A
    // click that climbs the whole chain without a taker is not dropped and clears the selection.
    Delivery click = tapped ? Deliver(*tapped, &PointerHandler::OnPointerClick, position) : Delivery{true, {}};
    pressed.Reset();
    if (!click.dropped) SetSelectedGameObject(click.handledBy.get());
}

void EventSystem::Drag(GameObject& target, Vector2 position) {
    Deliver(target, &PointerHandler::OnDrag, position);
}

void EventSystem::Drop(GameObject& target, Vector2 position) {
    Deliver(target, &PointerHandler::OnDrop, position);
}

} // namespace engine

