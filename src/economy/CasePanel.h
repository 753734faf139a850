#pragma once

#include "data/PlayerDataStore.h"
#include "shell/CaseOpener.h"

#include <functional>
#include <string>

namespace zarn {

// The crate-opening panel, built from the resource "CasePanel" under the menu's
// canvas. There is no shop: it only opens in front, remembering whether the
// crate came already paid for (unlock mode) or is offered for its price.
class CasePanel : public CaseOpener {
public:
    using Popup::Show;

    bool wasPurchasedAlready = false;

    void Init(const CaseData& /*withCaseData*/, bool purchased, PlayerValueWrites with = {},
              std::function<void(bool written)> done = {}) override {
        wasPurchasedAlready = purchased;
        Show();
        if (!purchased) return;
        PlayerDataStore::WriteTogether(with, [done](const std::string& result) {
            if (done) done(result == PlayerDataStore::SUCCESS);
        });
    }
};

} // namespace zarn
