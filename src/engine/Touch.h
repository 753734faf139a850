#pragma once

#include "engine/Vector2.h"

namespace engine {

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen in the current frame. A default touch belongs to no
// finger and reads as canceled, so a caller that got one by mistake starts nothing.
struct Touch {
    static constexpr int kNoFinger = -1;

    int fingerId = kNoFinger;
    TouchPhase phase = TouchPhase::Canceled;
    Vector2 position;      // pixels, origin bottom left
    Vector2 deltaPosition; // moved since the last frame
};

} // namespace engine
