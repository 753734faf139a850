#pragma once

#include <string>

namespace engine {

// A sound asset. Nothing is decoded or played: a clip is its name and its
// length, shared by every source that uses it.
struct AudioClip {
    std::string name;
    float length = 0; // seconds at pitch 1
};

} // namespace engine
