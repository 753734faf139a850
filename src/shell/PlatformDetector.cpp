#include "shell/PlatformDetector.h"

#include "engine/Debug.h"
#include "engine/KeyCode.h"
#include "engine/PlayerPrefs.h"
#include "services/host/HostPage.h"
#include "shell/KeyBindings.h"

namespace zarn {

void PlatformDetector::Awake() {
    Flags& f = flags();
    f.possiblyLaptop = false;
    // The classification is asked once per device; phones have no page to answer.
    if (!engine::PlayerPrefs::Current().HasKey(kTestedDeviceKey))
        services::host::HostPage::Current().Call("testDevice");
    f.isPureMobile = true;
    f.isMobile = true;
}

void PlatformDetector::OnGotDevice(const std::string& device) {
    engine::Debug::Log("OnGotDevice: " + device);
    engine::PlayerPrefs::Current().SetString(kTestedDeviceKey, device);
    if (device != kLaptop) return;
    flags().possiblyLaptop = true;
    // A touchpad has no comfortable right button, and Shift sits under the thumb.
    KeyBindings::SetKeyBindingStatic(KeyBindings::kCrouch, engine::KeyCode::C);
    KeyBindings::SetKeyBindingStatic(KeyBindings::kAim, engine::KeyCode::LeftShift);
}

bool PlatformDetector::OnHostMessage(const std::string& method, const std::string& text) {
    if (method != "OnGotDevice") return false;
    OnGotDevice(text);
    return true;
}

} // namespace zarn
