#pragma once

#include "engine/MonoBehaviour.h"

#include <string>

namespace zarn {

// Gives its object a mesh from a mesh bundle when it starts.
class LoadMyMesh : public engine::MonoBehaviour {
public:
    std::string myMeshName;

    void Start() override;
};

} // namespace zarn
