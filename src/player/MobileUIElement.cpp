/*
 * Hides or enlarges a UI element once at start on touch devices, and leaves it untouched
 * elsewhere.
 */
#include "player/MobileUIElement.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "shell/PlatformDetector.h"

namespace zarn {

void MobileUIElement::Start() {
    if (!PlatformDetector::isMobile()) return;
    if (hideForMobile) gameObject().SetActive(false);
    if (mobileSizeDelta != engine::Vector2::zero())
        if (auto* rect = GetComponent<engine::RectTransform>()) rect->sizeDelta = mobileSizeDelta;
    // Taken once, so starting again never compounds the scale.
    if (initialScale == engine::Vector3::zero()) initialScale = transform().localScale();
    // A template scale of 2 becomes 3 with the default factor of 1.5.
    transform().SetLocalScale(initialScale * mobileScale);
}

} // namespace zarn
