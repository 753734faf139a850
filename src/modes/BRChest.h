#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace zarn {

// A battle-royale chest. It does not open: the client only knows the one the
// local player looks at.
class BRChest : public engine::MonoBehaviour {
public:
    struct Statics {
        engine::Ref<BRChest> current;
    };
    static engine::Ref<BRChest>& current() { return engine::World::CurrentStatics<Statics>().current; }
};

} // namespace zarn
