#pragma once

#include "shell/ItemInspector.h"

#include <functional>
#include <string>

namespace zarn {

// The item inspection panel, built from the resource "ItemInspectPanel" under the
// overlay canvas. Until the shop is built it only opens in front.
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
