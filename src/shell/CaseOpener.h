#pragma once

#include "shell/Popup.h"

namespace zarn {

class CaseData;

// The crate panel as the overlay knows it: made from its template once and
// kept, then given each crate to open. The panel itself lives above the base.
class CaseOpener : public Popup {
public:
    static constexpr const char* kTemplateName = "CasePanel";

    // `purchased`: the crate came already paid for (unlock mode) rather than offered for its price.
    virtual void Init(const CaseData& withCaseData, bool purchased) = 0;
};

} // namespace zarn
