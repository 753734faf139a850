#pragma once

#include "engine/Clipboard.h"
#include "engine/World.h"

#include <functional>
#include <string>

namespace zarn {

// The copy and paste buttons. Only the clipboard reading that the overlay's
// paste shortcut needs exists yet; the page's clipboard message ends here too.
class CopyPasteButton {
public:
    using ClipboardCallback = std::function<void(const std::string&)>;

    // The pending clipboard reader of this client; empty when nobody waits.
    static ClipboardCallback& currentCallback() { return engine::World::Require().Statics<Pending>().callback; }

    // Reads the system clipboard for `callback`.
    static void GetClipboard(ClipboardCallback callback) {
        currentCallback() = std::move(callback);
        OnGotClipboard(engine::Clipboard::Get());
    }

    // The reader is taken before it runs, so it may ask again.
    static void OnGotClipboard(const std::string& clipboard) {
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
