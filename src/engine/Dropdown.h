#pragma once

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Selectable.h"
#include "engine/Sprite.h"
#include "engine/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A pick-one list. The value is an index kept inside `options`; the chosen
// option's text is shown in captionText when there is one.
class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;
    Event<int> onValueChanged;

    int value() const { return current; }
    // Clamps to the options and shows the choice; onValueChanged fires on a change.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();

    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);

private:
    int Fit(int v) const;
    int current = 0;
};

} // namespace engine
