/*
 * Keeps the chosen index inside the options and the caption in step with it.
 */
#include "engine/Dropdown.h"

#include <algorithm>

namespace engine {

int Dropdown::Fit(int v) const {
    // With 3 options, 7 becomes 2 and -1 becomes 0. An empty list is handled apart because clamp
    // needs a high bound not below the low one.
    return options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int v) {
    int fitted = Fit(v);
    if (fitted == current) return;
    current = fitted;
    RefreshShownValue();
    onValueChanged.Invoke(current);
}

void Dropdown::SetValueWithoutNotify(int v) {
    current = Fit(v);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The options are public and may have shrunk since the last call, so the index is fitted again
    // before it is used.
    current = Fit(current);
    if (captionText) captionText->text = options.empty() ? std::string() : options[current].text;
}

void Dropdown::ClearOptions() {
    options.clear();
    current = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) options.push_back({text, nullptr});
    RefreshShownValue();
}

} // namespace engine
