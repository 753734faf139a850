#pragma once

#include "engine/Color.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "modes/GameLeaderboardSlot.h"

#include <array>
#include <vector>

namespace zarn {

class LeaderboardManager;

// The big scoreboard: one column of rows, or in team matches a column per team
// (slots for team code 1, secondarySlots for team code 2) under the team's look.
class ExpandedGameplayLeaderboard : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<GameLeaderboardSlot>> slots;
    std::vector<engine::Ref<GameLeaderboardSlot>> secondarySlots;
    // [0] team 1, [1] team 2.
    std::array<engine::Ref<engine::Text>, 2> teamTxts;
    std::array<engine::Ref<engine::Text>, 2> teamNameTxts;
    std::array<engine::Ref<engine::Image>, 2> teamImages;
    std::array<engine::Ref<engine::Image>, 2> teamOutlineImages;

    void Set(LeaderboardManager& manager, bool active, bool gameEnded);

    static engine::Color Change(engine::Color c) { return {(c.r + 0.5f) / 2, (c.g + 0.5f) / 2, (c.b + 0.5f) / 2, 0.5f}; }
    static engine::Color CombineWhite(engine::Color c) { return {(c.r + 1) / 2, (c.g + 1) / 2, (c.b + 1) / 2, 1}; }

private:
    void SetTeamLook();
};

} // namespace zarn
