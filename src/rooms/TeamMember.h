#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The team marker of a player object. Only the code of the player's team is
// here yet ("ct" 1, "t" 2), kNoTeam while the player has none; team play sets it.
class TeamMember : public engine::MonoBehaviour {
public:
    static constexpr int kNoTeam = -1;

    int thisTeamCode = kNoTeam;

    bool HasTeam() const { return thisTeamCode != kNoTeam; }
    // The minimap tracker comes with the bomb rounds' map.
    void TryAttachMapTracker() {}
};

} // namespace zarn
