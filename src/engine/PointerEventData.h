#pragma once

#include "engine/Object.h"
#include "engine/Vector2.h"

namespace engine {

class GameObject;

// What a pointer event carries: where the pointer is, which button, which
// pointer (a mouse or a touch), and the object the press began on.
struct PointerEventData {
    static constexpr int leftButton = 0;
    static constexpr int rightButton = 1;
    static constexpr int middleButton = 2;
    static constexpr int mousePointerId = -1;

    Vector2 position;
    int button = leftButton;
    int pointerId = mousePointerId;
    Ref<GameObject> pointerPress;
};

} // namespace engine
