#pragma once

#include "engine/Mesh.h"
#include "engine/MonoBehaviour.h"

#include <memory>

namespace engine {

// The mesh its object's renderer draws.
class MeshFilter : public MonoBehaviour {
public:
    std::shared_ptr<Mesh> mesh;
};

} // namespace engine
