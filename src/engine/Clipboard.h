#pragma once

#include <string>

namespace engine {

// The system clipboard as the current client sees it: a text of its own per
// world, so two clients in one process never read each other's copy.
class Clipboard {
public:
    static std::string Get();
    static void Set(std::string text);

private:
    static Clipboard& Current();

    std::string contents;
};

} // namespace engine
