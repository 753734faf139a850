#pragma once

#include "engine/MonoBehaviour.h"

#include <functional>
#include <string>

namespace zarn {

enum class SdkType { Vanilla = 0, Poki = 1, CrazyGames = 2, Android = 3, Standalone = 4, iOS = 5, SisterSite = 6 };
enum class GameType { Zarn = 0, VozaDaruzi = 1, ZarnZone = 2 };
enum class AdType { Midroll = 0, Rewarded = 1 };
enum class BannerState { Hidden = 0, Left = 1, Right = 2, Bottom = 3, TopLeft = 4 };

// The distribution channel and edition, the web banner slots, gameplay marks and
// ads. The channel is decided when the component wakes; this is the phone build,
// where it ends as Android.
class SdkManager : public engine::MonoBehaviour {
public:
    // The channel of the running client (Android before any manager woke).
    static SdkType CurrentSdkType();

    static bool AccountsEnabled();
    static void SetBanners(BannerState set728x90, BannerState set300x250, BannerState set300x600);
    static void SetBannersToPreviousState();
};

} // namespace zarn
