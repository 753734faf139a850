#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"

#include <vector>

namespace zarn {

// Keeps `stuffToShow` hidden for `afterTime` seconds of game time after each
// enable, then shows it; hides it again on disable.
class ShowAfterTime : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> stuffToShow;
    float afterTime = 20;

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetStuffActive(bool active);
};

} // namespace zarn
