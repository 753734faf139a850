#pragma once

#include "engine/Material.h"
#include "engine/MonoBehaviour.h"

#include <memory>

namespace engine {

// Draws its object's mesh with a material. It only records what it would show.
class MeshRenderer : public MonoBehaviour {
public:
    std::shared_ptr<Material> material = std::make_shared<Material>();
};

} // namespace engine
