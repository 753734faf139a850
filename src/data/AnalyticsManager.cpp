/*
 * Keeps a list of every reported event name and passes each name to the component that woke last,
 * which posts it.
 */
#include "data/AnalyticsManager.h"

#include "engine/WebRequest.h"
#include "engine/World.h"

#include <algorithm>

namespace zarn {

namespace {

struct AnalyticsStatics {
    engine::Ref<AnalyticsManager> instance;
    std::vector<std::string> reported;
};

} // namespace

AnalyticsManager* AnalyticsManager::instance() {
    return engine::World::CurrentStatics<AnalyticsStatics>().instance.get();
}
std::vector<std::string>& AnalyticsManager::reported() {
    return engine::World::CurrentStatics<AnalyticsStatics>().reported;
}

void AnalyticsManager::Awake() { engine::World::CurrentStatics<AnalyticsStatics>().instance = this; }

void AnalyticsManager::ReportEvent(const std::string& eventName, bool oncePerSession) {
    // Recorded before looking for a component, so the name is kept even when there is none to send
    // it.
    reported().push_back(eventName);
    if (AnalyticsManager* manager = instance()) manager->InstanceReportEvent(eventName, oncePerSession);
}

void AnalyticsManager::InstanceReportEvent(const std::string& eventName, bool oncePerSession) {
    if (oncePerSession) {
        // Only names sent with the flag are listed, so an earlier report without it does not block
        // this one.
        if (std::find(reportedEvents.begin(), reportedEvents.end(), eventName) != reportedEvents.end()) return;
        reportedEvents.push_back(eventName);
    }
    StartCoroutine(PostEvent(eventName));
}

// Takes the name by value: the coroutine can outlive the caller's string.
engine::Routine AnalyticsManager::PostEvent(std::string eventName) {
    auto request = engine::WebRequest::Post(TRACK_ADDRESS, {{"eventName", std::move(eventName)}});
    co_await request.Send();
}

} // namespace zarn
