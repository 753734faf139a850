#pragma once

#include "engine/Texture2D.h"

#include <memory>
#include <string>

namespace engine {

// What a renderer draws with: a shader by name and its main texture. Recorded, not drawn.
class Material {
public:
    std::string name;
    std::string shader;
    std::shared_ptr<Texture2D> mainTexture;
};

} // namespace engine
