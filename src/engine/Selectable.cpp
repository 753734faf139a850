/*
 * Decides whether a control may be used, and handles its selection and pointer state.
 */
#include "engine/Selectable.h"

#include "engine/CanvasGroup.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Starts at the control's own object and climbs to the root; one blocking group anywhere on
    // the way is enough.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>())
            if (!group->interactable) return false;
    return true;
}

void Selectable::Select() { world().Statics<EventSystem>().SetSelectedGameObject(&gameObject()); }

void Selectable::OnDisable() {
    pointerInside = false;
    pointerDown = false;
}

} // namespace engine
