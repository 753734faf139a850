#pragma once

#include <string>

namespace engine {

// A mesh asset, known by its name. Its geometry is not kept: nothing is drawn.
class Mesh {
public:
    std::string name;
};

} // namespace engine
