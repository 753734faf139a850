#pragma once

#include "engine/Color.h"
#include "engine/MonoBehaviour.h"

#include <string>

namespace engine {

// A UI label. It only records what it would show; with richText on, markup is
// kept in `text` exactly as written.
class Text : public MonoBehaviour {
public:
    std::string text;
    Color color = Color::white();
    float fontSize = 14;
    bool richText = true;
};

} // namespace engine
