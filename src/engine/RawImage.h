#pragma once

#include "engine/Color.h"
#include "engine/MonoBehaviour.h"
#include "engine/Texture2D.h"

#include <memory>

namespace engine {

// A UI image showing a whole texture (an avatar, a downloaded picture). It only
// records what it would show.
class RawImage : public MonoBehaviour {
public:
    std::shared_ptr<Texture2D> texture;
    Color color = Color::white();
};

} // namespace engine
