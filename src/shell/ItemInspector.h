#pragma once

#include "shell/Popup.h"

#include <functional>
#include <string>

namespace zarn {

class CaseData;
class Item;
class Weapon;

// The item inspection panel as the overlay knows it: made from its template
// once and kept, then given each item or weapon to show. The panel itself
// lives above the base.
class ItemInspector : public Popup {
public:
    static constexpr const char* kTemplateName = "ItemInspectPanel";

    // `suggestToOpenCase` may be null.
    virtual void Init(const Item& item, const std::string& customTitle, std::function<void()> onPurchased,
                      std::function<void()> onClose, const CaseData* suggestToOpenCase) = 0;
    virtual void Init(const Weapon& weapon) = 0;
};

} // namespace zarn
