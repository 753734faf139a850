#pragma once

#include "modes/MidgameReward.h"
#include "shell/Popup.h"

#include <functional>
#include <memory>
#include <utility>

namespace zarn {

// The mid-match reward offer. It keeps the hand-over from the match controller;
// it runs no countdown, shows no ad and grants nothing.
class PressYToGetSkinPanel : public Popup {
public:
    double matchTimeLeft = 0;
    std::shared_ptr<const MidgameReward> midgameReward;
    // Runs once the offer is claimed or has run out.
    std::function<void()> onClaimedOrClosed;

    void Init(double matchTimeInSeconds, std::shared_ptr<const MidgameReward> newMidgameReward,
              std::function<void()> _onClaimedOrClosed) {
        matchTimeLeft = matchTimeInSeconds;
        midgameReward = std::move(newMidgameReward);
        onClaimedOrClosed = std::move(_onClaimedOrClosed);
    }
};

} // namespace zarn
