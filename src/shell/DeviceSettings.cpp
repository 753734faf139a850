/*
 * Picks the default volume by platform, and enters the map editor by switching dialogs off and
 * hiding the banners before the map named ZarnEditor is loaded.
 */
#include "shell/DeviceSettings.h"

#include "data/StreamingAssetsLoader.h"
#include "shell/AlltimeUIManager.h"
#include "shell/PlatformDetector.h"
#include "shell/SdkManager.h"

namespace zarn {

float DeviceSettings::DefaultVolume() { return PlatformDetector::isMobile() ? 1.0f : 0.3f; }

void DeviceSettings::EnterZarnEditor() {
    AlltimeUIManager::dialogsEnabled() = false;
    SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
    StreamingAssetsLoader::LoadMapByName("ZarnEditor");
}

} // namespace zarn
