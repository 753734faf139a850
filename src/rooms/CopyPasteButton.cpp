/*
 * Moves text between the clipboard and the first field set among textRef, inputFieldRef and
 * inputField2Ref. Copying finishes inside OnClicked, while pasting finishes in the callback given
 * to GetClipboard. The optional label is changed on either path and put back by ResetCopiedTxt.
 */
#include "rooms/CopyPasteButton.h"

#include "shell/AlltimeUIManager.h"
#include "shell/AudioManager.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <string_view>

namespace zarn {

std::string CopyPasteButton::WithoutWhitespace(std::string text) {
    static constexpr std::string_view whitespace = " \n\t\r\v\f";
    // Inner whitespace goes too: " AB 12\n" becomes "AB12".
    std::erase_if(text, [](char c) { return whitespace.find(c) != std::string_view::npos; });
    return text;
}

void CopyPasteButton::CopyString(const std::string& str) {
    engine::Clipboard::Set(str);
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification("Copied!", false);
}

void CopyPasteButton::OnClicked() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound("button-down");
    if (isPaste) {
        engine::Ref<CopyPasteButton> self(this);
        GetClipboard([self](const std::string& clipboard) {
            // The button may be gone when the text arrives, and a blank clipboard leaves the field
            // as it was.
            if (!self || TextHelpers::IsBlank(clipboard)) return;
            const std::string text = WithoutWhitespace(clipboard);
            if (self->textRef) self->textRef->text = text;
            else if (self->inputFieldRef) self->inputFieldRef->SetText(text);
            else if (self->inputField2Ref) self->inputField2Ref->SetText(text);
        });
    } else {
        const std::string text = textRef         ? textRef->text
                                 : inputFieldRef  ? inputFieldRef->text()
                                 : inputField2Ref ? inputField2Ref->text()
                                                  : std::string();
        // Blank text is skipped, so an empty field does not overwrite the clipboard.
        if (!TextHelpers::IsBlank(text)) CopyString(WithoutWhitespace(text));
    }
    if (showCopiedTxtOptional) {
        showCopiedTxtOptional->text = "Copied!";
        // Dropping the pending reset restarts the wait; otherwise the first click's reset would
        // cut the second one's message short.
        CancelInvoke("ResetCopiedTxt");
        Invoke("ResetCopiedTxt", 1, [this] { ResetCopiedTxt(); });
    }
}

void CopyPasteButton::ResetCopiedTxt() {
    if (showCopiedTxtOptional) showCopiedTxtOptional->text = "Copy";
}

} // namespace zarn
