#pragma once

#include "engine/MonoBehaviour.h"

#include <string>

namespace zarn {

// The round-end banner of the bomb-defuse mode. Not drawn yet: it keeps the winner it was given.
class RoundEndNotification : public engine::MonoBehaviour {
public:
    std::string shownWinner;
    void Init(const std::string& winningTeam) { shownWinner = winningTeam; }
};

} // namespace zarn
