#pragma once

#include "engine/MonoBehaviour.h"

#include <string>

namespace zarn {

// Puts a remote picture on its object's material when it starts, point filtered.
class LoadMyMaterialTexture : public engine::MonoBehaviour {
public:
    std::string texturePath;

    void Start() override;
};

} // namespace zarn
