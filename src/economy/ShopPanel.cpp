#include "economy/ShopPanel.h"

#include "catalogue/CaseData.h"
#include "catalogue/WeaponCarrier.h"
#include "shell/AlltimeUIManager.h"

namespace zarn {

bool ShopPanel::TryGetInstance(ShopPanel*& shop) {
    shop = nullptr;
    return false;
}

bool ShopPanel::IsEligibleForDailyCase() { return false; }

void ShopPanel::OpenCase(const CaseData& caseData, PlayerValueWrites with, std::function<void(bool written)> done) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->OpenCase(caseData, std::move(with), std::move(done));
}

void ShopPanel::OpenCase(int caseIndex, PlayerValueWrites with, std::function<void(bool written)> done) {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    if (!carrier || !carrier->data || caseIndex < 0 ||
        caseIndex >= static_cast<int>(carrier->data->caseDatas.size()) || !carrier->data->caseDatas[caseIndex])
        return;
    OpenCase(*carrier->data->caseDatas[caseIndex], std::move(with), std::move(done));
}

} // namespace zarn
