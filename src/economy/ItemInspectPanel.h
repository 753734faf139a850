#pragma once

#include "shell/ItemInspector.h"

#include <functional>
#include <string>

namespace zarn {

// The item inspection panel, built from the resource "ItemInspectPanel" under the
// overlay canvas. There is no shop: it only opens in front, offering nothing.
class ItemInspectPanel : public ItemInspector {
public:
    using Popup::Show;

    void Init(const Item& /*item*/, const std::string& /*customTitle*/, std::function<void()> /*onPurchased*/,
              std::function<void()> /*onClose*/, const CaseData* /*suggestToOpenCase*/) override {
        Show();
    }
    void Init(const Weapon& /*weapon*/) override { Show(); }
};

} // namespace zarn
