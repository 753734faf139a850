#pragma once

#include "engine/MonoBehaviour.h"
#include "services/host/MessageReceiver.h"

#include <functional>
#include <string>
#include <string_view>

namespace services::console {
class Console;
}

namespace zarn {

enum class SdkType { Vanilla = 0, Poki = 1, CrazyGames = 2, Android = 3, Standalone = 4, iOS = 5, SisterSite = 6 };
enum class GameType { Zarn = 0, VozaDaruzi = 1, ZarnZone = 2 };
enum class AdType { Midroll = 0, Rewarded = 1 };
enum class BannerState { Hidden = 0, Left = 1, Right = 2, Bottom = 3, TopLeft = 4 };

/*
  The distribution channel and edition, the web banner slots, gameplay marks and
  ads. The channel is decided when the component wakes, from the host name of the
  page address only; this is the phone build, where it then ends as Android.
  Channel, banner and timing state belongs to the client, not to a component:
  the components only set it, and it lives for the run.
  Rule: an ad is answered once. ShowAd opens the one ad the manager waits for;
  OnDaReveresedFinishedJS closes it, and an answer with no ad open is ignored.
*/
class SdkManager : public engine::MonoBehaviour, public services::host::MessageReceiver {
public:
    static constexpr float deltaBetweenMidrolls = 120;
    static constexpr float REWARDED_DELTA_ALLOWED = 5;
    static constexpr int DEFAULT_ZP_VANILLA = 100;
    static constexpr int DEFAULT_ZP_POKI = 50;
    static constexpr int DEFAULT_ZP_STANDALONE = 0;
    static constexpr bool USE_NICE_GUEST_NAMES = true;
    // The game's second web site, matched in the page's host name.
    static constexpr std::string_view SISTER_SITE_HOST = "zarnzone.io";

    GameType gameType = GameType::Zarn;
    std::function<void(bool)> onAdFinished;

    // The channel of the running client (Android before any manager woke).
    static SdkType CurrentSdkType();
    // The first manager that woke or started, while it lives.
    static SdkManager* Instance();
    // The edition of the running client (the main one while no manager lives).
    static GameType CurrentGameType() {
        const SdkManager* sdk = Instance();
        return sdk ? sdk->gameType : GameType::Zarn;
    }

    // The channel a page address names, by its host name alone.
    static SdkType DecideChannelFromAddress(const std::string& address);
    // The page is the map editor's site.
    static bool OpensEditorFromAddress(const std::string& address);
    static std::string SdkTypeName(SdkType type);
    static std::string GameTypeName(GameType type);
    static std::string BannerStateName(BannerState state);

    static bool AccountsEnabled();
    static bool WatchAdForDailyReward();
    static bool UseRealLeaderboards() { return true; }
    static bool MidgameAdsEnabled() { return false; }
    static int MaxEmailFillMessages();
    // Always 0; a read counts as a pre-roll request when the last one is old enough.
    static float PrerollShowChance();

    static void SetBanners(BannerState set728x90, BannerState set300x250, BannerState set300x600);
    static void SetBannersToPreviousState();
    static void VerifiedDetected();
    static std::string GetAllAdsStateString();
    static BannerState currentBannerState1();
    static BannerState currentBannerState2();
    static BannerState currentBannerState3();
    static bool verifiedEverDetected();

    static float lastMidroll();
    static float lastRewardedAdStartTime();
    static bool gotGameplayStartThisSession();
    static bool inGameplay();

    // "getbannerstate".
    static void RegisterConsoleCommands(services::console::Console& console);

    void GameplayStart(bool force = false);
    void GameplayEnd();
    void ShowAd(const std::string& sourceName, AdType adType, std::function<void(bool)> then);
    void OnDaReveresedFinishedJS(std::string result);

    void Awake() override;
    void Start() override;
    bool OnHostMessage(const std::string& method, const std::string& text) override;

private:
    static bool CountsAsWatched(const std::string& result);
    void GiveFirstRunGift();

    bool adShowing = false;
};

} // namespace zarn
