#pragma once

#include "engine/World.h"

#include <string>
#include <vector>

namespace zarn {

// Analytics. Until the reports are sent it only keeps the events reported.
class AnalyticsManager {
public:
    static std::vector<std::string>& reported() { return engine::World::Require().Statics<std::vector<std::string>>(); }
    static void ReportEvent(const std::string& eventName, bool /*oncePerRun*/) { reported().push_back(eventName); }
};

} // namespace zarn
