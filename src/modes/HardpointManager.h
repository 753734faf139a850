#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace zarn {

// The hardpoint mode's scorer, made from its template by the match controller.
// It switches the scene's objectives on and keeps the match clock; it scores
// nothing and the objective does not rotate.
class HardpointManager : public engine::MonoBehaviour {
public:
    static constexpr const char* TEMPLATE_NAME = "HardpointManager";

    std::vector<engine::Ref<engine::GameObject>> hardpoints;
    int matchTimeInSeconds = 0;
    double startTime = 0;

    // Adds to a team's room score by read-modify-write; customAmount -1 means 5.
    static void AddPointsToTeam(const std::string& team, int customAmount, bool isVozadaruziWinReport);

    void Init(const std::vector<engine::Ref<engine::GameObject>>& objectives, int matchTime, double start) {
        hardpoints = objectives;
        matchTimeInSeconds = matchTime;
        startTime = start;
        for (auto& objective : hardpoints)
            if (objective) objective->SetActive(true);
    }
};

} // namespace zarn
