#pragma once

#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MonoBehaviour.h"

#include <memory>

namespace engine {

// Draws a mesh bent by its bones. It only records what it would show.
class SkinnedMeshRenderer : public MonoBehaviour {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::shared_ptr<Material> material = std::make_shared<Material>();
};

} // namespace engine
