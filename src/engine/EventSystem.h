#pragma once

#include "engine/Object.h"
#include "engine/PointerHandler.h"
#include "engine/Vector2.h"

namespace engine {

class GameObject;

// The pointer and the selection of one client's UI, kept in its world's
// statics. Tests and bots drive it with the pointer calls below in place of a
// mouse or a finger. An event goes to the nearest object, from the target up
// its parents, that handles it; it is dropped when the target is inactive,
// under a CanvasGroup that is not interactable or does not block raycasts, or
// when it reaches a Selectable that is not interactable.
class EventSystem {
public:
    static EventSystem& Current();

    // nullptr when nothing is selected or the selection was destroyed.
    GameObject* currentSelectedGameObject() const { return selected.get(); }
    void SetSelectedGameObject(GameObject* obj);

    void Enter(GameObject& target, Vector2 position = {});
    void Exit(GameObject& target, Vector2 position = {});
    void Down(GameObject& target, Vector2 position = {});
    void Up(GameObject& target, Vector2 position = {});
    // A tap: down, up and click, then the object that took the click becomes the
    // selection (none when nothing took it).
    void Click(GameObject& target, Vector2 position = {});
    void Drag(GameObject& target, Vector2 position = {});
    void Drop(GameObject& target, Vector2 position = {});

private:
    using Callback = void (PointerHandler::*)(const PointerEventData&);
    struct Delivery {
        bool dropped = false;      // blocked before any handler ran
        Ref<GameObject> handledBy; // empty when no object up the chain handles it
    };
    Delivery Deliver(GameObject& target, Callback callback, Vector2 position);
    static bool Reachable(const GameObject& target);

    Ref<GameObject> selected;
    Ref<GameObject> pressed;
};

} // namespace engine
