#pragma once

#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/World.h"

namespace zarn {

/*
  One slot of the battle-royale inventory editor: its icon is dragged onto
  another slot to swap the two loadout slots. The editor only raises
  OnInventorySwap; the local combat controller swaps the loadout.
  Rule: a press begins the drag and a release ends it; a drop counts only
  while a slot is being dragged, onto another slot, 0.3 s after the last one.
*/
class InventorySwap : public engine::MonoBehaviour, public engine::PointerHandler {
public:
    static constexpr float kDropGap = 0.3f;
    static constexpr float kDraggedAlpha = 0.5f;

    engine::Ref<engine::Image> myChildImage;
    int myIndex = 0;
    engine::Vector3 startPosition;
    engine::Ref<engine::Transform> originalParent;
    engine::Ref<engine::GameObject> selectedItem; // the selection mark a click toggles

    struct Statics {
        engine::Ref<engine::Image> currentlyDragging;
        engine::Ref<InventorySwap> currentlyDraggingParent;
        float lastDrop = -1000;
        engine::Event<int, int> OnInventorySwap; // slot A, slot B
    };
    static Statics& Editor() { return engine::World::CurrentStatics<Statics>(); }
    static engine::Event<int, int>& OnInventorySwap() { return Editor().OnInventorySwap; }

    void OnPointerClick(const engine::PointerEventData& eventData) override;
    void OnPointerDown(const engine::PointerEventData& eventData) override; // begins the drag
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override; // ends the drag
    void OnDrop(const engine::PointerEventData& eventData) override;
};

} // namespace zarn
