#pragma once

#include "engine/MonoBehaviour.h"

#include <string>

namespace zarn {

// The player's movement controller. Only the seams the shell calls are here yet.
class PlayerController : public engine::MonoBehaviour {
public:
    // A molotov's fire burnt out. Nothing to do yet: the fire zone's end is
    // handled by the movement model.
    static void OnMolotovEnded(const std::string& /*molotovName*/) {}

    // The device settings changed: the movement model reads them again. Until
    // it exists, the refreshes are only counted.
    void OnSettingsChanged() { ++settingsRefreshes; }
    int settingsRefreshes = 0;
};

} // namespace zarn
