/*
 * Keeps a password field's masking and its two eye icons in step with one flag, which Apply
 * carries to all three.
 */
#include "shell/PasswordEye.h"

namespace zarn {

void PasswordEye::OnEnable() {
    isHiding = true;
    Apply();
}

void PasswordEye::OnPointerDown(const engine::PointerEventData&) {
    isHiding = !isHiding;
    Apply();
}

void PasswordEye::Apply() {
    if (eyeOn) eyeOn->SetActive(isHiding);
    if (eyeOff) eyeOff->SetActive(!isHiding);
    if (!relateToIf) return;
    relateToIf->contentType =
        isHiding ? engine::InputField::ContentType::Password : engine::InputField::ContentType::Standard;
    // Redraws the text already typed under the new content type.
    relateToIf->ForceLabelUpdate();
}

} // namespace zarn
