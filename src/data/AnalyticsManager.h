#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>
#include <vector>

namespace zarn {

// Posts usage event names to the game's web API. Posts are fire-and-forget:
// the answer is not read and a failure is neither reported nor retried.
class AnalyticsManager : public engine::MonoBehaviour {
public:
    static constexpr const char* TRACK_ADDRESS = "https://zarn.io/api/track";

    // The component that woke last; null before any has woken.
    static AnalyticsManager* instance();
    // Every event name handed to ReportEvent on this client, sent or not.
    static std::vector<std::string>& reported();

    static void ReportEvent(const std::string& eventName, bool oncePerSession);
    void InstanceReportEvent(const std::string& eventName, bool oncePerSession);

    void Awake() override;

    // Names already sent with the once-per-run flag.
    std::vector<std::string> reportedEvents;

private:
    engine::Routine PostEvent(std::string eventName);
};

} // namespace zarn
