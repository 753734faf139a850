#pragma once

#include "engine/Color.h"
#include "engine/Texture2D.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

// What a renderer draws with: a shader by name and its main texture. Recorded, not drawn.
class Material {
public:
    std::string name;
    std::string shader;
    std::shared_ptr<Texture2D> mainTexture;
    Color color = Color::white();
    // The shader's other textures and colours by property name, and its keywords switched on.
    std::map<std::string, std::shared_ptr<Texture2D>> textures;
    std::map<std::string, Color> colors;
    std::set<std::string> enabledKeywords;
};

} // namespace engine
