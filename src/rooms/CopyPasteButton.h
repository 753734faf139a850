#pragma once

#include "engine/Clipboard.h"
#include "engine/InputField.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"
#include "engine/Text.h"
#include "shell/ClipboardReader.h"

#include <string>

namespace zarn {

// A button that copies its field's text to the clipboard, or pastes the
// clipboard into it; room names and invite links travel this way, so
// whitespace is dropped both ways. Pasting reads through ClipboardReader,
// whose statics it carries.
class CopyPasteButton : public engine::MonoBehaviour, public engine::PointerHandler, public ClipboardReader {
public:
    // The first one set is the field: a label, a rich text input or a plain one.
    engine::Ref<engine::Text> textRef;
    engine::Ref<engine::InputField> inputFieldRef;
    engine::Ref<engine::InputField> inputField2Ref;
    bool isPaste = false;
    engine::Ref<engine::Text> showCopiedTxtOptional;

    void OnPointerDown(const engine::PointerEventData&) override { OnClicked(); }
    void OnClicked();
    void ResetCopiedTxt();

    // Puts `str` on the clipboard and says so.
    static void CopyString(const std::string& str);
    static void CopyTextMobile(const std::string& str) { CopyString(str); }
    // `text` without " ", "\n", "\t", "\r", "\v" and "\f".
    static std::string WithoutWhitespace(std::string text);
};

} // namespace zarn
