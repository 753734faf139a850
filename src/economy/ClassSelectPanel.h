#pragma once

#include "engine/Object.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "shell/ClassPicker.h"

#include <functional>
#include <memory>

namespace zarn {

class WeaponClass;

// The class picker, fetched by name from the content loader and opened by the
// overlay. It holds the fields the overlay sets and offers no choice itself.
class ClassSelectPanel : public ClassPicker {
public:
    // The turntable of the character preview.
    struct Turntable {
        engine::Ref<engine::Transform> characterTransform;
    };

    std::shared_ptr<engine::Texture2D> customizeRenderTexture;
    Turntable rotateCharacter;
    std::function<void(int classIndex, const WeaponClass& chosen)> onChosenClass;

    // Shows the picker; in the menu the turntable turns the menu's character.
    void Open(std::shared_ptr<engine::Texture2D> withRT,
              std::function<void(int classIndex, const WeaponClass& chosen)> onClassChosen) override;
};

} // namespace zarn
