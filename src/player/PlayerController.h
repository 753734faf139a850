#pragma once

#include <string>

namespace zarn {

// The player's controller. Only the seam the shell calls is here yet.
class PlayerController {
public:
    // A molotov's fire burnt out. Nothing to do yet: the fire zone's end is
    // handled by the movement model.
    static void OnMolotovEnded(const std::string& /*molotovName*/) {}
};

} // namespace zarn
