/*
 * Keeps the channel, banner and ad state, and passes it between the game, the hosting page and the
 * ads component. The shared state is one SdkStatics per world, so the static methods need no
 * component, while a pending ad's callback belongs to the component that showed it. Awake settles
 * the channel before the first-run gift and before Start reports it. An ad begins in ShowAd, which
 * mutes the sound and stores the callback, and ends in OnDaReveresedFinishedJS, which restores the
 * volume and runs that callback once.
 */
#include "shell/SdkManager.h"

#include "data/AnalyticsManager.h"
#include "data/PlayerDataStore.h"
#include "engine/Application.h"
#include "engine/AudioListener.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "services/console/Console.h"
#include "services/host/HostPage.h"
#include "services/tween/Tweens.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/DeviceSettings.h"
#include "shell/InboxMessages.h"
#include "shell/MobileAds.h"
#include "shell/PlatformDetector.h"
#include "shell/PointerLock.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace zarn {

namespace {

// Filled by position in the brace lists below, so the field order 728x90, 300x250, 300x600 must
// stay as it is.
struct Banners {
    BannerState b728x90;
    BannerState b300x250;
    BannerState b300x600;
};

struct SdkStatics {
    SdkType sdkType = SdkType::Android;
    engine::Ref<SdkManager> instance;
    // Starts below zero so that time before the session counts as waiting: a request at time 10
    // sees 90 seconds since the last midroll.
    float lastMidroll = -80;
    // Also starts below zero, so with no rewarded ad yet, an ad ending at time 5 is measured as
    // 105 seconds after one.
    float lastRewardedAdStartTime = -100;
    bool gotGameplayStartThisSession = false;
    bool inGameplay = false;
    Banners current{BannerState::Bottom, BannerState::Right, BannerState::Hidden};
    Banners last{BannerState::Bottom, BannerState::Right, BannerState::Hidden};
    bool verifiedEverDetected = false;
};


// Holds 1 once the gift has been given.
constexpr const char* kFirstRunKey = "didSDKFirstTime";
constexpr const char* kWelcomeMessage =
    "<color=#e6b029>System:</color> Welcome to Zarn.io! Here are some coins to help you get started!";
constexpr int kWelcomeReward = 20;
constexpr int kWelcomeDaysAlive = 10;
constexpr float kEditorEntryDelay = 0.1f;

// The host name of an address, lower-case and without spaces: no scheme, user,
// port, path, query or fragment, so a portal named in a link's path or query
// does not count.
std::string HostOf(const std::string& address) {
    std::string text = TextHelpers::WithoutBlanks(TextHelpers::ToLower(address));
    if (auto scheme = text.find("://"); scheme != std::string::npos) text.erase(0, scheme + 3);
    // The path goes before the user and port are looked for, so an '@' or ':' inside it is not
    // mistaken for theirs. With no such character find_first_of gives npos, which erase would
    // reject with an exception; min turns it into the text's size, and nothing is cut.
    text.erase(std::min(text.find_first_of("/?#"), text.size()));
    if (auto user = text.rfind('@'); user != std::string::npos) text.erase(0, user + 1);
    // A ']' after the last colon means that the colon belongs to a bracketed IPv6 host, which is
    // then kept whole. With a port behind the bracket, only the port is cut.
    if (auto port = text.rfind(':'); port != std::string::npos && text.find(']', port) == std::string::npos)
        text.erase(port);
    return text;
}

// Without an overlay the message is dropped.
void Notify(const std::string& message, bool isError) {
    if (auto* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(message, isError);
}

} // namespace

SdkType SdkManager::CurrentSdkType() { return engine::World::CurrentStatics<SdkStatics>().sdkType; }
SdkManager* SdkManager::Instance() { return engine::World::CurrentStatics<SdkStatics>().instance.get(); }

// The names are looked for anywhere in the host, and the first match in this order decides; a host
// with none of them is Vanilla.
SdkType SdkManager::DecideChannelFromAddress(const std::string& address) {
    std::string host = HostOf(address);
    if (TextHelpers::Contains(host, "poki")) return SdkType::Poki;
    if (TextHelpers::Contains(host, SISTER_SITE_HOST)) return SdkType::SisterSite;
    if (TextHelpers::Contains(host, "crazygames")) return SdkType::CrazyGames;
    return SdkType::Vanilla;
}

// The dot is part of the match, so the word at the very end of a host name does not count.
bool SdkManager::OpensEditorFromAddress(const std::string& address) {
    return TextHelpers::Contains(HostOf(address), "editor.");
}

// Start puts these names into its analytics event, so renaming one changes the event. A value
// outside the enum comes back as its number.
std::string SdkManager::SdkTypeName(SdkType type) {
    switch (type) {
    case SdkType::Vanilla: return "Vanilla";
    case SdkType::Poki: return "Poki";
    case SdkType::CrazyGames: return "CrazyGames";
    case SdkType::Android: return "Android";
    case SdkType::Standalone: return "Standalone";
    case SdkType::iOS: return "iOS";
    case SdkType::SisterSite: return "SisterSite";
    }
    return std::to_string(static_cast<int>(type));
}

std::string SdkManager::GameTypeName(GameType type) {
    switch (type) {
    case GameType::Zarn: return "Zarn";
    case GameType::VozaDaruzi: return "VozaDaruzi";
    case GameType::ZarnZone: return "ZarnZone";
    }
    return std::to_string(static_cast<int>(type));
}

// SetBanners sends these names to the page in lower case, TopLeft as "topleft", so they are part
// of what the two sides agree on.
std::string SdkManager::BannerStateName(BannerState state) {
    switch (state) {
    case BannerState::Hidden: return "Hidden";
    case BannerState::Left: return "Left";
    case BannerState::Right: return "Right";
    case BannerState::Bottom: return "Bottom";
    case BannerState::TopLeft: return "TopLeft";
    }
    return std::to_string(static_cast<int>(state));
}

bool SdkManager::AccountsEnabled() { return !(CurrentSdkType() == SdkType::Poki && PlatformDetector::isMobile()); }

bool SdkManager::WatchAdForDailyReward() {
    SdkType type = CurrentSdkType();
    return type != SdkType::Standalone && type != SdkType::SisterSite;
}

int SdkManager::MaxEmailFillMessages() {
    SdkType type = CurrentSdkType();
    return type == SdkType::Poki || type == SdkType::CrazyGames ? 0 : 2;
}

// The result is 0 on both paths; what a call changes is the midroll clock. A request that comes
// too soon leaves lastMidroll alone, so asking repeatedly does not push the next allowed time
// back.
float SdkManager::PrerollShowChance() {
    auto& s = engine::World::CurrentStatics<SdkStatics>();
    float now = engine::Time::Current().time;
    float sinceLast = now - s.lastMidroll;
    if (sinceLast < deltaBetweenMidrolls) {
        engine::Debug::LogFormat("[INFO]: Requested a midroll too soon! will be available only in: {0}",
                                 {deltaBetweenMidrolls - sinceLast});
    } else {
        s.lastMidroll = now;
    }
    return 0;
}

void SdkManager::SetBanners(BannerState set728x90, BannerState set300x250, BannerState set300x600) {
    auto& s = engine::World::CurrentStatics<SdkStatics>();
    // One earlier placement is kept. Two calls in a row that hide everything leave Hidden in last
    // as well, and the placement before them is gone.
    s.last = s.current;
    s.current = s.verifiedEverDetected ? Banners{BannerState::Hidden, BannerState::Hidden, BannerState::Hidden}
                                       : Banners{set728x90, set300x250, set300x600};
    // The page takes the slots in this order, not the parameters'.
    services::host::HostPage::Current().Call("SetAds", {TextHelpers::ToLower(BannerStateName(s.current.b728x90)),
                                                        TextHelpers::ToLower(BannerStateName(s.current.b300x600)),
                                                        TextHelpers::ToLower(BannerStateName(s.current.b300x250))});
}

// SetBanners stores the present placement as last while applying the old one, so calling this
// twice returns to where it began, unless VerifiedDetected has hidden the banners.
void SdkManager::SetBannersToPreviousState() {
    Banners last = engine::World::CurrentStatics<SdkStatics>().last;
    SetBanners(last.b728x90, last.b300x250, last.b300x600);
}

void SdkManager::VerifiedDetected() {
    // Nothing here sets this back to false, so from now on SetBanners turns every request into
    // Hidden.
    engine::World::CurrentStatics<SdkStatics>().verifiedEverDetected = true;
    SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
}

std::string SdkManager::GetAllAdsStateString() {
    const Banners& b = engine::World::CurrentStatics<SdkStatics>().current;
    return engine::Format("728x90: {0}, 300x250: {1}, 300x600: {2}",
                          {BannerStateName(b.b728x90), BannerStateName(b.b300x250), BannerStateName(b.b300x600)});
}

// The numbers 1 to 3 follow the fields of Banners, not the order in which the page takes the
// slots.
BannerState SdkManager::currentBannerState1() { return engine::World::CurrentStatics<SdkStatics>().current.b728x90; }
BannerState SdkManager::currentBannerState2() { return engine::World::CurrentStatics<SdkStatics>().current.b300x250; }
BannerState SdkManager::currentBannerState3() { return engine::World::CurrentStatics<SdkStatics>().current.b300x600; }
bool SdkManager::verifiedEverDetected() { return engine::World::CurrentStatics<SdkStatics>().verifiedEverDetected; }
float SdkManager::lastMidroll() { return engine::World::CurrentStatics<SdkStatics>().lastMidroll; }
float SdkManager::lastRewardedAdStartTime() { return engine::World::CurrentStatics<SdkStatics>().lastRewardedAdStartTime; }
bool SdkManager::gotGameplayStartThisSession() { return engine::World::CurrentStatics<SdkStatics>().gotGameplayStartThisSession; }
bool SdkManager::inGameplay() { return engine::World::CurrentStatics<SdkStatics>().inGameplay; }

void SdkManager::RegisterConsoleCommands(services::console::Console& console) {
    console.AddCommand("getbannerstate", "Prints the placement of the three web banners",
                       [] { return GetAllAdsStateString(); });
}

void SdkManager::Awake() {
    auto& s = engine::World::CurrentStatics<SdkStatics>();
    const std::string& address = engine::Application::Current().absoluteURL;
    s.sdkType = DecideChannelFromAddress(address);
    // Depends on the address alone, not on the channel. The delayed call lets this Awake finish
    // before the editor is entered.
    if (OpensEditorFromAddress(address))
        services::tween::Tweens::DelayedCall(kEditorEntryDelay, [] { DeviceSettings::EnterZarnEditor(); });
    // The first component to wake keeps the slot; later ones leave it alone.
    if (!s.instance) s.instance = this;
    // The phone build is on the phone channel whatever the page said.
    s.sdkType = SdkType::Android;
    // Comes after the channel is settled, because the gift reads it.
    GiveFirstRunGift();
}

void SdkManager::GiveFirstRunGift() {
    auto& prefs = engine::PlayerPrefs::Current();
    // A logged-in player is passed over without the key being written, so the same device can
    // still get the gift on a later start without a login.
    if (prefs.GetInt(kFirstRunKey) == 1 || PlayerDataStore::IsLoggedIn()) return;
    prefs.SetInt(kFirstRunKey, 1);
    InboxMessages::Add(kWelcomeMessage, InboxMessages::RewardType::ZP, kWelcomeReward, kWelcomeDaysAlive,
                       InboxMessages::kAddGuard);
    if (CurrentSdkType() == SdkType::Poki) PlayerDataStore::SetInt("coins", DEFAULT_ZP_POKI);
}

void SdkManager::Start() {
    auto& s = engine::World::CurrentStatics<SdkStatics>();
    // Takes the slot if the component that held it during Awake has gone by now.
    if (!s.instance) s.instance = this;
    const auto& app = engine::Application::Current();
    // Searches the whole address here, not just its host.
    if (app.isDebugBuild || TextHelpers::Contains(TextHelpers::ToLower(app.absoluteURL), "localhost"))
        Notify(engine::Format("<color=white>DEBUG MODE, {0}", {SdkTypeName(s.sdkType)}), false);
    // With gameType Zarn the event is "Zarn_Android", since Awake leaves the type at Android.
    AnalyticsManager::ReportEvent(engine::Format("{0}_{1}", {GameTypeName(gameType), SdkTypeName(s.sdkType)}), false);
}

// A repeated call warns and keeps inGameplay true, but still hides the banners again, which also
// makes Hidden the previous placement.
void SdkManager::GameplayStart(bool /*force*/) {
    auto& s = engine::World::CurrentStatics<SdkStatics>();
    s.gotGameplayStartThisSession = true;
    SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
    if (s.inGameplay)
        engine::Debug::LogWarning("called GameplayStart, but already inGameplay! you must call GameplayStop before");
    else
        s.inGameplay = true;
}

// Leaves the banners as they are; bringing them back takes a separate call.
void SdkManager::GameplayEnd() {
    auto& s = engine::World::CurrentStatics<SdkStatics>();
    if (!s.inGameplay)
        engine::Debug::LogWarning(
            "called GameplayEnd, but already inGameplay=false! you must call GameplayStart before");
    else
        s.inGameplay = false;
}

void SdkManager::ShowAd(const std::string& sourceName, AdType adType, std::function<void(bool)> then) {
    // Frees the pointer directly, since StaticOnEscape returns early when a soft show's report is
    // awaited. When it does not, it raises OnLostLock, which pauses the player's input.
    PointerLock::LockCursor(false);
    PointerLock::StaticOnEscape();
    onAdFinished = std::move(then);
    // Set before an ad is requested, because the answer can come inside this very call, as it does
    // when there is no ads component. An answer that finds the flag false is ignored.
    adShowing = true;
    engine::AudioListener::SetVolume(0);

    // Holds a Ref, as the component may be gone by the time the ad ends. The bool becomes a word
    // so that this answer takes the same path as one from the page.
    auto answer = [self = engine::Ref<SdkManager>(this)](bool watched) {
        if (self) self->OnDaReveresedFinishedJS(watched ? "Success" : "Failed");
    };
    MobileAds* ads = MobileAds::_instance();
    if (!ads) {
        // No ads component in the scene: the ad cannot be shown.
        answer(false);
    } else if (adType == AdType::Rewarded) {
        // Noted before the request, so that even an immediate answer is measured from this ad's
        // start.
        engine::World::CurrentStatics<SdkStatics>().lastRewardedAdStartTime = engine::Time::Current().time;
        ads->ShowRewarded(answer);
    } else {
        ads->ShowMidroll(answer);
    }
    // Sent for both ad types, and also when no ad could be shown.
    AnalyticsManager::ReportEvent("reward_" + sourceName, false);
}

void SdkManager::OnDaReveresedFinishedJS(std::string result) {
    // The page or the ads service may answer twice, or with no ad showing.
    if (!adShowing) return;
    adShowing = false;

    // An answer sooner than REWARDED_DELTA_ALLOWED after a rewarded ad's start is replaced, even
    // if it reported success. The new text contains "fail", which CountsAsWatched turns down.
    if (engine::Time::Current().time - engine::World::CurrentStatics<SdkStatics>().lastRewardedAdStartTime < REWARDED_DELTA_ALLOWED) {
        Notify("Ad ended too soon!", true);
        result = "FailedTooSoonIntervals";
    }
    // Reads the saved setting rather than a volume remembered from before the mute, so a change
    // made during the ad takes effect.
    engine::AudioListener::SetVolume(
        engine::PlayerPrefs::Current().GetFloat("volume", DeviceSettings::DefaultVolume()));
    DebugNew::LogError("OnDaReveresedFinishedJS:" + result);

    // Moved out and cleared before the call, so a callback that starts another ad can store its
    // own without having it wiped afterwards.
    auto then = std::move(onAdFinished);
    onAdFinished = nullptr;
    if (then) then(CountsAsWatched(result));
}

// Needs a word for an ended ad and none for a failure, in any letter case: "Success" counts,
// "FailedTooSoonIntervals" does not, and "complete: error" does not either. A skipped ad counts as
// watched.
bool SdkManager::CountsAsWatched(const std::string& result) {
    std::string text = TextHelpers::ToLower(result);
    auto has = [&text](std::string_view part) { return TextHelpers::Contains(text, part); };
    bool ended = has("success") || has("skip") || has("complete");
    return ended && !has("fail") && !has("error");
}

// The page's answer joins the same path as the ads component's; false means the message was not
// for this component.
bool SdkManager::OnHostMessage(const std::string& method, const std::string& text) {
    if (method != "OnDaReveresedFinishedJS") return false;
    OnDaReveresedFinishedJS(text);
    return true;
}

} // namespace zarn
