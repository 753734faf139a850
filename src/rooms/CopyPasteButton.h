#pragma once

#include "engine/Clipboard.h"
#include "engine/InputField.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "shell/DebugNew.h"

#include <functional>
#include <string>

namespace zarn {

// A button that copies its field's text to the clipboard, or pastes the
// clipboard into it; room names and invite links travel this way, so
// whitespace is dropped both ways. The page's clipboard message ends here too.
class CopyPasteButton : public engine::MonoBehaviour, public engine::PointerHandler {
public:
    using ClipboardCallback = std::function<void(const std::string&)>;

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
    // `text` without " ", "\n", "\t", "\r", "\v" and "\f".
    static std::string WithoutWhitespace(std::string text);

    // The pending clipboard reader of this client; empty when nobody waits.
    static ClipboardCallback& currentCallback() { return engine::World::CurrentStatics<Pending>().callback; }

    // Reads the system clipboard for `callback`.
    static void GetClipboard(ClipboardCallback callback) {
        currentCallback() = std::move(callback);
        OnGotClipboard(engine::Clipboard::Get());
    }

    // The reader is taken before it runs, so it may ask again.
    static void OnGotClipboard(const std::string& clipboard) {
        DebugNew::Log("OnGotClipboard:" + clipboard);
        ClipboardCallback call = std::move(currentCallback());
        currentCallback() = nullptr;
        if (call) call(clipboard);
    }

private:
    struct Pending {
        ClipboardCallback callback;
    };
};

} // namespace zarn
