#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace zarn {

// An ordinary UI element that touch devices show bigger (or not at all): a
// thumb needs larger targets than a pointer.
class MobileUIElement : public engine::MonoBehaviour {
public:
    float mobileScale = 1.5f;
    engine::Vector2 mobileSizeDelta; // zero: keep the size
    bool hideForMobile = false;
    engine::Vector3 initialScale;    // the template's scale, zero until taken

    void Start() override;
};

} // namespace zarn
