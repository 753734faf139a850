#pragma once

#include "engine/Clipboard.h"
#include "engine/World.h"
#include "shell/DebugNew.h"

#include <functional>
#include <string>
#include <utility>

namespace zarn {

// The clipboard read of this client: one pending reader, answered by the
// system clipboard or by the page's clipboard message, which the overlay
// receives.
class ClipboardReader {
public:
    using ClipboardCallback = std::function<void(const std::string&)>;

    // The pending clipboard reader of this client; empty when nobody waits.
    static ClipboardCallback& currentCallback() { return engine::World::CurrentStatics<Pending>().callback; }

    // Reads the system clipboard for `callback`.
    static void GetClipboard(ClipboardCallback callback) {
        currentCallback() = std::move(callback);
        OnGotClipboard(engine::Clipboard::Get());
    }

    // The reader is taken before it runs, so it may ask again. The log keeps
    // only the size: the clipboard holds invite links and whatever else the
    // player copied elsewhere.
    static void OnGotClipboard(const std::string& clipboard) {
        DebugNew::Log("OnGotClipboard:" + std::to_string(clipboard.size()) + " characters");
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
