#pragma once

namespace zarn {

// The battle-royale mode manager; it exists only in a battle-royale match, and no
// match scene carries one yet.
class BattleRoyaleManager {
public:
    static BattleRoyaleManager* Instance() { return nullptr; }
};

} // namespace zarn
