#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"

namespace zarn {

// An egg a chicken laid. There are no rare eggs yet: a shot only breaks it.
class Egg : public engine::MonoBehaviour {
public:
    void Die() { world().Destroy(gameObject()); }
};

} // namespace zarn
