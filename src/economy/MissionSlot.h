#pragma once

#include "economy/GameMission.h"
#include "engine/MonoBehaviour.h"

#include <functional>
#include <memory>
#include <utility>

namespace zarn {

// One mission row: it keeps what the pause menu hands it, the mission and the
// claim. It shows no text, icon or progress.
class MissionSlot : public engine::MonoBehaviour {
public:
    using ClaimPressed = std::function<void(MissionSlot&)>;

    std::shared_ptr<const GameMission> myMission;

    void Init(bool /*isDark*/, std::shared_ptr<const GameMission> mission, ClaimPressed onClaimPressed) {
        myMission = std::move(mission);
        onClaim = std::move(onClaimPressed);
    }
    // The row's claim button.
    void OnClaimPressed() {
        if (onClaim) onClaim(*this);
    }

private:
    ClaimPressed onClaim;
};

} // namespace zarn
