/*
 * Joins and splits replies at '&'.
 */
#include "services/host/HostReply.h"

namespace services::host {

std::string MakeReply(const std::string& payload, const std::string& id) { return payload + "&" + id; }

HostReply SplitReply(const std::string& text) {
    auto first = text.find('&');
    if (first == std::string::npos) return {text, ""};
    auto second = text.find('&', first + 1);
    // "ok&7&x" gives "ok" and "7"; without a second '&' the id runs to the end.
    return {text.substr(0, first), text.substr(first + 1, second == std::string::npos ? second : second - first - 1)};
}

} // namespace services::host
