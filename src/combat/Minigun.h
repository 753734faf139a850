#pragma once

#include "combat/Weapon.h"

namespace zarn {

// A weapon whose reload shows the barrel smoking until just before it ends.
class Minigun : public Weapon {
public:
    std::shared_ptr<ParticleFx> reloadSmoke;

    void OnStart() override;
    void Reload(int ammoLeft) override;

private:
    void DisableReloadSmoke();
};

} // namespace zarn
