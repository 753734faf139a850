#pragma once

#include "shell/Popup.h"

namespace zarn {

class CaseData;

// The crate-opening panel, built from the resource "CasePanel" under the menu's
// canvas. There is no shop: it only opens in front, remembering whether the
// crate came already paid for (unlock mode) or is offered for its price.
class CasePanel : public Popup {
public:
    static constexpr const char* kTemplateName = "CasePanel";
    using Popup::Show;

    bool wasPurchasedAlready = false;

    virtual void Init(const CaseData& /*withCaseData*/, bool purchased) {
        wasPurchasedAlready = purchased;
        Show();
    }
};

} // namespace zarn
