#include "catalogue/CaseData.h"

#include "engine/Debug.h"
#include "engine/Random.h"

#include <cmath>

namespace zarn {

float CaseData::CountedWeight(const CaseItemData& entry) {
    if (!entry.item || !std::isfinite(entry.weight) || entry.weight < 0) return 0;
    return entry.weight;
}

float CaseData::TotalWeight(const std::vector<CaseItemData>& entries) {
    float total = 0;
    for (const CaseItemData& entry : entries) total += CountedWeight(entry);
    return total;
}

const CaseItemData* CaseData::GenerateRandomItem(const std::vector<CaseItemData>& entries) {
    const float total = TotalWeight(entries);
    if (!(total > 0) || !std::isfinite(total)) {
        engine::Debug::LogError(DRAW_FAILED);
        return nullptr;
    }
    // r stays below the total: a draw of the total itself would walk past every entry.
    float r = engine::Random::Current().Range(0.0f, total);
    if (r >= total) r = std::nextafter(total, 0.0f);
    const CaseItemData* lastCounted = nullptr;
    for (const CaseItemData& entry : entries) {
        const float weight = CountedWeight(entry);
        if (weight <= 0) continue;
        lastCounted = &entry;
        if (r < weight) return &entry;
        r -= weight;
    }
    // Rounding in the subtractions can leave r just above the last weight.
    return lastCounted;
}

} // namespace zarn
