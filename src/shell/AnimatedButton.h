#pragma once

#include "engine/Color.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/PointerHandler.h"
#include "engine/Routine.h"
#include "services/tween/Ease.h"
#include "services/tween/Tween.h"

#include <string>
#include <vector>

namespace zarn {

// Gives a button its hover, press and release feedback: short scale and colour
// tweens on the button, its "fx" child image and its labels, and a named sound
// for each pointer event. Input fields and sliders (by object name) keep their
// sounds but skip the enter, down and up animations.
class AnimatedButton : public engine::MonoBehaviour, public engine::PointerHandler {
public:
    bool ignoreAnimations = false;
    engine::Color originalColor = engine::Color::white();
    engine::Color originalColor2 = engine::Color::white();
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Image> img2;
    bool pointerInside = false;

    void OnEnable() override;

    void OnPointerEnter(const engine::PointerEventData& eventData) override;
    void OnPointerExit(const engine::PointerEventData& eventData) override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

private:
    engine::Routine IenuSetUp();
    bool SkipsPressAnimations() const;
    void StopAnimations();
    void ScaleTo(float scale, services::tween::Ease ease);
    void ImagesTo(engine::Color first, engine::Color second, services::tween::Ease ease);
    void TextsTo(engine::Color color, float scale, services::tween::Ease ease);
    static void Play(const std::string& sound);

    std::vector<services::tween::Tween> animations;
};

} // namespace zarn
