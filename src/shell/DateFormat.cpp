/*
 * Builds a long-form date text from a calendar date and supplies the current UTC day.
 */
#include "shell/DateFormat.h"

#include <array>

namespace zarn {

std::string DateFormat::OrdinalUsDate(std::chrono::year_month_day date) {
    static const std::array<const char*, 12> months{"January", "February", "March",     "April",   "May",      "June",
                                                    "July",    "August",   "September", "October", "November", "December"};
    unsigned day = static_cast<unsigned>(date.day());
    unsigned month = static_cast<unsigned>(date.month());
    // The modulo keeps an invalid month inside the table: 13 gives (13 - 1) % 12 = 0, January.
    std::string text = std::string(months[(month - 1) % 12]) + " " + std::to_string(day);
    if (day < 11 || day > 13) {
        // The last digit decides, so 22 gives 2 and "nd".
        switch (day % 10) {
        case 1: text += "st"; break;
        case 2: text += "nd"; break;
        case 3: text += "rd"; break;
        default: text += "th"; break;
        }
    }
    return text + ", " + std::to_string(static_cast<int>(date.year()));
}

std::chrono::year_month_day DateFormat::TodayUtc() {
    // Flooring drops the time of day; system_clock counts in UTC, so the local time zone plays no
    // part.
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
}

} // namespace zarn
