#pragma once

#include "engine/World.h"

namespace zarn {

// Which input, layout and content paths run. This client is the phone build, so
// the touch paths run and the browser-only ones do not; input work decides the
// flags from the device later.
class PlatformDetector {
public:
    struct Flags {
        bool isMobile = true;
        bool isPureMobile = true;
        bool isMobileWeb = false;
        bool possiblyLaptop = false;
    };
    static Flags& flags() { return engine::World::Require().Statics<Flags>(); }

    static bool isMobile() { return flags().isMobile; }
    static bool isPureMobile() { return flags().isPureMobile; }
    static bool isMobileWeb() { return flags().isMobileWeb; }
    static bool possiblyLaptop() { return flags().possiblyLaptop; }
};

} // namespace zarn
