#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/World.h"
#include "services/host/MessageReceiver.h"

#include <string>

namespace zarn {

/*
  Which input, layout and content paths run, as static flags read everywhere.
  This client is the phone build: waking makes it a touch device and the native
  app; the hosting page may still classify the device as a laptop, which
  switches the laptop aim assist and two key bindings.
  Rule: the flags hold the phone build's values before any detector wakes, so
  code that runs earlier takes the same paths.
*/
class PlatformDetector : public engine::MonoBehaviour, public services::host::MessageReceiver {
public:
    static constexpr const char* kTestedDeviceKey = "testedDevice";
    static constexpr const char* kLaptop = "Laptop";

    struct Flags {
        bool isMobile = true;
        bool isPureMobile = true;
        bool isMobileWeb = false; // the mobile-browser edition; never set in this client
        bool possiblyLaptop = false;
    };
    static Flags& flags() { return engine::World::CurrentStatics<Flags>(); }

    static bool isMobile() { return flags().isMobile; }
    static bool isPureMobile() { return flags().isPureMobile; }
    static bool isMobileWeb() { return flags().isMobileWeb; }
    static bool possiblyLaptop() { return flags().possiblyLaptop; }

    // Editor data, read by nothing.
    bool editorIsMobile = false;
    bool editorIsMobileWeb = false;

    void Awake() override;
    // The page's answer to "testDevice".
    void OnGotDevice(const std::string& device);
    bool OnHostMessage(const std::string& method, const std::string& text) override;
};

} // namespace zarn
