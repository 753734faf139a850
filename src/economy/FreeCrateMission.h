#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The menu's free-crate mission widget. Until missions exist it only keeps
// whether the crate was claimed.
class FreeCrateMission : public engine::MonoBehaviour {
public:
    bool claimed = false;
    void Init(bool wasClaimed) { claimed = wasClaimed; }
};

} // namespace zarn
