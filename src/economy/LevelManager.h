#pragma once

namespace zarn {

// The player level. Until the level curve is built every player is level 1.
class LevelManager {
public:
    static int GetLevel() { return 1; }
    static int GetLevelAndRemainingXP(int /*totalScore*/, int& remainingXP) {
        remainingXP = 0;
        return 1;
    }
};

} // namespace zarn
