#pragma once

#include "engine/World.h"

#include <functional>
#include <string>

namespace zarn {

// The copy and paste buttons. The hosting page answers a clipboard request with
// a message, which the overlay hands here; only that hand-over exists yet.
class CopyPasteButton {
public:
    using ClipboardCallback = std::function<void(const std::string&)>;

    // The pending clipboard reader of this client; empty when nobody waits.
    static ClipboardCallback& currentCallback() { return engine::World::Require().Statics<Pending>().callback; }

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
