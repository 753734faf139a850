#pragma once

#include "shell/Popup.h"

#include <functional>
#include <string>

namespace zarn {

class CaseData;
class Item;
class Weapon;

// The item inspection panel, built from the resource "ItemInspectPanel" under the
// overlay canvas. There is no shop: it only opens in front, offering nothing.
class ItemInspectPanel : public Popup {
public:
    static constexpr const char* kTemplateName = "ItemInspectPanel";
    using Popup::Show;

    // `suggestToOpenCase` may be null.
    virtual void Init(const Item& /*item*/, const std::string& /*customTitle*/, std::function<void()> /*onPurchased*/,
                      std::function<void()> /*onClose*/, const CaseData* /*suggestToOpenCase*/) {
        Show();
    }
    virtual void Init(const Weapon& /*weapon*/) { Show(); }
};

} // namespace zarn
