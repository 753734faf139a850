/*
 * The arrows and SetItem change the index and then pass through UpdateItem, which stores the name,
 * shows it and raises the event. Start does the same for the initial entry, so listeners added
 * before it hear that one too.
 */
#include "shell/Carousel.h"

namespace zarn {

void Carousel::Awake() {
    if (HasItem(currentItemIndex)) currentItemName = carouselItems[currentItemIndex];
}

void Carousel::Start() {
    BindArrow(rightArrowButton.get(), &Carousel::OnRightArrowClick);
    BindArrow(leftArrowButton.get(), &Carousel::OnLeftArrowClick);
    UpdateItem();
}

void Carousel::BindArrow(engine::Button* arrow, void (Carousel::*onClick)()) {
    if (!arrow) return;
    // Drops every listener already on the arrow, so one click moves one step.
    arrow->onClick.Clear();
    // The Ref lets a click that comes after the carousel is gone do nothing.
    engine::Ref<Carousel> self(this);
    arrow->onClick.Add([self, onClick] {
        if (self) (self.get()->*onClick)();
    });
}

void Carousel::SetItem(int itemIndex) {
    if (!HasItem(itemIndex)) return;
    currentItemIndex = itemIndex;
    UpdateItem();
}

void Carousel::OnRightArrowClick() {
    if (count() == 0) return;
    currentItemIndex = (currentItemIndex + 1) % count();
    UpdateItem();
}

void Carousel::OnLeftArrowClick() {
    if (count() == 0) return;
    // Adding count() - 1 avoids a negative remainder: with 4 entries, index 0 goes to 3 % 4 = 3.
    currentItemIndex = (currentItemIndex + count() - 1) % count();
    UpdateItem();
}

void Carousel::UpdateItem() {
    // An authored index past the entries shows nothing rather than reading past them.
    if (!HasItem(currentItemIndex)) return;
    currentItemName = carouselItems[currentItemIndex];
    if (carouselText) carouselText->text = currentItemName;
    OnValueChanged.Invoke(currentItemIndex, currentItemName);
}

} // namespace zarn
