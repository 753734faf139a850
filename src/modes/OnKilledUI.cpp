/*
 * Fills in a kill popup's two texts and toggles its game object, skipping any label that is unset.
 */
#include "modes/OnKilledUI.h"

#include "engine/Format.h"
#include "engine/GameObject.h"

namespace zarn {

void OnKilledUI::Show(int score, const std::string& specialMessage) {
    // Off first, since switching on an object that is already active changes nothing.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
    if (scoreTxt) scoreTxt->text = engine::Format("+{0}", {score});
    if (specialMessageTxt) specialMessageTxt->text = specialMessage;
}

void OnKilledUI::Hide() { gameObject().SetActive(false); }

} // namespace zarn
