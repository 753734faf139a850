#pragma once

#include <chrono>
#include <string>

namespace zarn {

// The game's date texts, in US English.
class DateFormat {
public:
    // "March 1st, 2024", "March 12, 2024" (11th to 13th take no suffix).
    static std::string OrdinalUsDate(std::chrono::year_month_day date);
    static std::chrono::year_month_day TodayUtc();
};

} // namespace zarn
