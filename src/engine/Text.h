#pragma once

#include "engine/Color.h"
#include "engine/MonoBehaviour.h"

#include <string>

namespace engine {

// A UI label. It only records what it would show.
class Text : public MonoBehaviour {
public:
    std::string text;
    Color color = Color::white();
};

} // namespace engine
