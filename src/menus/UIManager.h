#pragma once

#include "engine/Random.h"

#include <string>

namespace zarn {

// The main menu screen. Only the guest name that the player data asks for so far.
class UIManager {
public:
    // A fresh guest display name; nothing is stored.
    static std::string GetNiceGuestName() {
        return "Guest" + std::to_string(engine::Random::Current().Range(1, 1000));
    }
};

} // namespace zarn
