#pragma once

#include "shell/CaseOpener.h"

namespace zarn {

// The crate-opening panel, built from the resource "CasePanel" under the menu's
// canvas. There is no shop: it only opens in front, remembering whether the
// crate came already paid for (unlock mode) or is offered for its price.
class CasePanel : public CaseOpener {
public:
    using Popup::Show;

    bool wasPurchasedAlready = false;

    void Init(const CaseData& /*withCaseData*/, bool purchased) override {
        wasPurchasedAlready = purchased;
        Show();
    }
};

} // namespace zarn
