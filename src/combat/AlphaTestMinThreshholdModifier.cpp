/*
 * Sets the image's alpha hit threshold once at start; an object without an image is left alone.
 */
#include "combat/AlphaTestMinThreshholdModifier.h"

#include "engine/GameObject.h"
#include "engine/Image.h"

namespace zarn {

void AlphaTestMinThreshholdModifier::Start() {
    if (auto* image = GetComponent<engine::Image>()) image->alphaHitTestMinimumThreshold = kThreshold;
}

} // namespace zarn
