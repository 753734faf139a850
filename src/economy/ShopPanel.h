#pragma once

#include "data/PlayerValueWrites.h"
#include "shell/Popup.h"

#include <functional>

namespace zarn {

class CaseData;

// The shop panel. There is no shop yet: nothing is listed, so the daily crate
// is never due and no instance is open.
class ShopPanel : public Popup {
public:
    enum class SortMethod { Rarity = 0, Price = 1 };

    // The open shop; false when there is none or it is closed.
    static bool TryGetInstance(ShopPanel*& shop);
    static bool IsEligibleForDailyCase();

    void LoadHome() {}
    void LoadCharacters(bool /*useSort*/ = false) {}
    void LoadEmotes(bool /*useSort*/ = false) {}
    void LoadHats(bool /*useSort*/ = false) {}
    void LoadWeapons(bool /*useSort*/ = false) {}
    void LoadYourItems(bool /*useSort*/ = false) {}
    void LoadCrates() {}
    void RefreshNotifications() {}
    void OnPurchased() {}
    void OnCrateButtonPressed(int /*i*/) {}
    // Opens a crate already paid for; the prize is stored together with `with`.
    void OpenCase(const CaseData& caseData, PlayerValueWrites with = {}, std::function<void(bool written)> done = {});
    void OpenCase(int caseIndex, PlayerValueWrites with = {}, std::function<void(bool written)> done = {});
};

} // namespace zarn
