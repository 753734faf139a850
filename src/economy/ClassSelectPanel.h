#pragma once

#include "engine/Object.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "shell/Popup.h"

#include <functional>
#include <memory>

namespace zarn {

class WeaponClass;

// The class picker, fetched by name from the content loader and opened by the
// overlay. It holds the fields the overlay sets and offers no choice itself.
class ClassSelectPanel : public Popup {
public:
    static constexpr const char* kTemplateName = "ClassSelectPanel";

    // The turntable of the character preview.
    struct Turntable {
        engine::Ref<engine::Transform> characterTransform;
    };

    std::shared_ptr<engine::Texture2D> customizeRenderTexture;
    Turntable rotateCharacter;
    std::function<void(int classIndex, const WeaponClass& chosen)> onChosenClass;
};

} // namespace zarn
