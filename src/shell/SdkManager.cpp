#include "shell/SdkManager.h"

namespace zarn {

// Until the channel decision and banners are built: the phone channel, no banners.
SdkType SdkManager::CurrentSdkType() { return SdkType::Android; }
bool SdkManager::AccountsEnabled() { return true; }
void SdkManager::SetBanners(BannerState, BannerState, BannerState) {}
void SdkManager::SetBannersToPreviousState() {}

} // namespace zarn
