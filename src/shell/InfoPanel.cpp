/*
 * Fills the text fields that are set, skips a missing one, then shows the popup.
 */
#include "shell/InfoPanel.h"

namespace zarn {

void InfoPanel::Init(const std::string& title, const std::string& content) {
    if (titleTxt) titleTxt->text = title;
    if (contentTxt) contentTxt->text = content;
    Show();
}

} // namespace zarn
