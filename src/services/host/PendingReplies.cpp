/*
 * Keeps callbacks in a map by key until Take hands one out or Expire removes it.
 */
#include "services/host/PendingReplies.h"

#include <utility>
#include <vector>

namespace services::host {

void PendingReplies::Add(const std::string& key, Callback call, double deadline, std::function<void()> expired) {
    entries[key] = Entry{std::move(call), deadline, std::move(expired)};
}

bool PendingReplies::Take(const std::string& key, Callback& call) {
    auto it = entries.find(key);
    if (it == entries.end()) return false;
    // The callback is handed over, not run here, so its entry is already gone when the caller runs
    // it.
    call = std::move(it->second.call);
    entries.erase(it);
    return true;
}

void PendingReplies::Expire(double now) {
    // Out of the map first: an expiry may start new requests.
    std::vector<std::function<void()>> due;
    for (auto it = entries.begin(); it != entries.end();) {
        // A deadline equal to `now` counts as passed: 5.0 expires at 5.0.
        if (it->second.deadline > now) {
            ++it;
            continue;
        }
        due.push_back(std::move(it->second.expired));
        it = entries.erase(it);
    }
    for (auto& expired : due)
        if (expired) expired();
}

} // namespace services::host
