/*
 * Passes a hit's text, colour and scale on to its UI objects, skipping the ones that are not set.
 */
#include "combat/Hitmark.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace zarn {

void Hitmark::SetText(const std::string& value) {
    if (damageTxt) damageTxt->text = showText ? value : std::string();
}

void Hitmark::SetColor(engine::Color value) {
    // Kept here as well, so color() has an answer without any image.
    tint = value;
    for (const auto& image : images)
        if (image) image->color = value;
}

float Hitmark::textScale() const { return damageTxt ? damageTxt->transform().localScale().x : 1; }

void Hitmark::SetTextScale(float value) {
    if (damageTxt) damageTxt->transform().SetLocalScale({value, value, value});
}

} // namespace zarn
