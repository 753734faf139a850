#pragma once

#include "engine/World.h"

#include <string>
#include <vector>

namespace zarn {

// The inbox. There is no inbox panel: it keeps the added messages in memory,
// so the givers of rewards can be checked.
class InboxManager {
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

    // Unread messages light the menu's inbox badge; none are read back, so the badge stays off.
    static bool HasNewMessages() { return false; }
    // A sign-in (or a new account) reaches the inbox; it loads nothing.
    static void OnLoggedIn(bool /*isRegister*/) {}

    static void Add(const std::string& body, RewardType rewardType, int rewardAmount, int daysAlive, int x) {
        if (x != kAddGuard) return;
        added().push_back({body, rewardType, rewardAmount, daysAlive});
    }
};

} // namespace zarn
