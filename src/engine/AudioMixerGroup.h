#pragma once

#include <string>

namespace engine {

// A named output a source is routed to (music, effects); shared between sources.
struct AudioMixerGroup {
    std::string name;
};

} // namespace engine
