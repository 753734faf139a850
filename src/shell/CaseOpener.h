#pragma once

#include "data/PlayerValueWrites.h"
#include "shell/Popup.h"

#include <functional>

namespace zarn {

class CaseData;

// The crate panel as the overlay knows it: made from its template once and
// kept, then given each crate to open. The panel itself lives above the base.
class CaseOpener : public Popup {
public:
    static constexpr const char* kTemplateName = "CasePanel";

    // `purchased`: the crate came already paid for (unlock mode) rather than offered for its price.
    // A prepaid opening stores its prize together with `with` (the payment, a
    // claim), so neither is kept without the other; `done` hears whether that
    // write went through.
    virtual void Init(const CaseData& withCaseData, bool purchased, PlayerValueWrites with = {},
                      std::function<void(bool written)> done = {}) = 0;
};

} // namespace zarn
