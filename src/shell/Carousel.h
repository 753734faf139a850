#pragma once

#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/MonoBehaviour.h"
#include "engine/Text.h"

#include <string>
#include <vector>

namespace zarn {

// A text picker with left and right arrows that wrap around its entries.
// Every change of entry shows it and raises OnValueChanged with (index, name).
class Carousel : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> carouselText;
    engine::Ref<engine::Button> rightArrowButton;
    engine::Ref<engine::Button> leftArrowButton;
    std::vector<std::string> carouselItems;
    engine::Event<int, std::string> OnValueChanged;
    int currentItemIndex = 0;
    std::string currentItemName;

    // An index outside the entries is refused.
    void SetItem(int itemIndex);
    void OnRightArrowClick();
    void OnLeftArrowClick();

    void Awake() override;
    void Start() override;

private:
    bool HasItem(int index) const { return index >= 0 && index < count(); }
    int count() const { return static_cast<int>(carouselItems.size()); }
    void BindArrow(engine::Button* arrow, void (Carousel::*onClick)());
    void UpdateItem();
};

} // namespace zarn
