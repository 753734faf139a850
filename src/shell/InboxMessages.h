#pragma once

#include "engine/World.h"

#include <string>
#include <vector>

namespace zarn {

// The messages given to the player's inbox, kept in memory per client. A
// reward giver adds here whether or not any inbox is built or shown.
class InboxMessages {
public:
    enum class RewardType { None = 0, ZP = 1, ZPRewarded = 2 };
    // The value Add asks of its callers, so that only the game's own code adds messages.
    static constexpr int kAddGuard = 6425;

    struct Message {
        std::string body;
        RewardType rewardType;
        int rewardAmount;
        int daysAlive;
    };
    static std::vector<Message>& added() { return engine::World::CurrentStatics<std::vector<Message>>(); }

    static void Add(const std::string& body, RewardType rewardType, int rewardAmount, int daysAlive, int x) {
        if (x != kAddGuard) return;
        added().push_back({body, rewardType, rewardAmount, daysAlive});
    }
};

} // namespace zarn
