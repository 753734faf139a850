#pragma once

#include "engine/PointerEventData.h"

namespace engine {

class EventSystem;

// Pointer callbacks a UI component takes beside MonoBehaviour:
//   class AnimatedButton : public engine::MonoBehaviour, public engine::PointerHandler
// An event a class does not override is not handled by it: the EventSystem passes
// it on to the nearest parent that does, so a click on a button's label reaches
// the button while a drag on it reaches the scroll view around it.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual void OnPointerEnter(const PointerEventData&) { Decline(); }
    virtual void OnPointerExit(const PointerEventData&) { Decline(); }
    virtual void OnPointerDown(const PointerEventData&) { Decline(); }
    virtual void OnPointerUp(const PointerEventData&) { Decline(); }
    virtual void OnPointerClick(const PointerEventData&) { Decline(); }
    virtual void OnDrag(const PointerEventData&) { Decline(); }
    virtual void OnDrop(const PointerEventData&) { Decline(); }

protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
    PointerHandler& operator=(const PointerHandler&) = default;

private:
    friend class EventSystem;
    void Decline() { declined = true; }
    bool declined = false;
};

} // namespace engine
