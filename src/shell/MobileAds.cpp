/*
 * Starts the ads service, keeps an interstitial and a rewarded unit loaded, and turns the outcome
 * of a show into one bool for the caller. A show stores its callback, takes a fresh number and
 * passes that number through the service to OnShowEnded. There the number decides whether the
 * callback still belongs to this show. Callbacks given to the service hold a checked reference,
 * since the component may be destroyed before they run.
 */
#include "shell/MobileAds.h"

#include "engine/Object.h"
#include "engine/World.h"
#include "shell/DebugNew.h"

#include <utility>

namespace zarn {

using services::ads::AdKind;
using services::ads::AdOutcome;

namespace {

struct MobileAdsStatics {
    engine::Ref<MobileAds> instance;
};

// Takes the callback out before calling it, so it runs at most once.
void Answer(std::function<void(bool)>& then, bool watched) {
    // The slot is emptied before the call, so a callback that starts another show can store its
    // successor there without it being wiped afterwards.
    auto call = std::move(then);
    then = nullptr;
    if (call) call(watched);
}

} // namespace

MobileAds* MobileAds::_instance() { return engine::World::CurrentStatics<MobileAdsStatics>().instance.get(); }

void MobileAds::Awake() {
    InitializeAds();
    interstitialUnitId = INTERSTITIAL_ANDROID;
    rewardedUnitId = rewardedAndroidId;
}

void MobileAds::Start() { engine::World::CurrentStatics<MobileAdsStatics>().instance = this; }

services::ads::AdsSdk& MobileAds::Sdk() const { return services::ads::AdsSdk::Of(world()); }

void MobileAds::InitializeAds() {
    gameId = androidGameId;
    if (Sdk().IsInitialized()) return;
    Sdk().Initialize([self = engine::Ref<MobileAds>(this)] {
        if (self) self->OnInitializationComplete();
    });
}

void MobileAds::OnInitializationComplete() {
    DebugNew::Log("Ads initialization complete.");
    LoadAds();
}

void MobileAds::LoadAds() {
    LoadAd(AdKind::Interstitial, interstitialUnitId);
    LoadAd(AdKind::Rewarded, rewardedUnitId);
}

void MobileAds::LoadAd(AdKind kind, const std::string& unitId) {
    DebugNew::Log("Loading Ad: " + unitId);
    Sdk().Load(kind, unitId, [self = engine::Ref<MobileAds>(this), unitId](bool loaded) {
        if (!self) return;
        // The service names no cause for a failed load.
        if (loaded) DebugNew::Log("Ad Loaded: " + unitId);
        else DebugNew::LogError("Error loading Ad Unit: " + unitId + " - Failed - no ad was loaded");
    });
}

void MobileAds::ShowMidroll(std::function<void(bool)> then) {
    // Replaces the callback of an unfinished midroll, which is then never called.
    midrollThen = std::move(then);
    DebugNew::Log("Showing Ad: " + interstitialUnitId);
    Show(AdKind::Interstitial, interstitialUnitId, midrollShow);
}

void MobileAds::ShowRewarded(std::function<void(bool)> then) {
    rewardedThen = std::move(then);
    Show(AdKind::Rewarded, rewardedUnitId, rewardedShow);
}

void MobileAds::Show(AdKind kind, const std::string& unitId, int& pendingShow) {
    // Numbers are shared by both kinds and start at 1, so none equals kNoShow. The number is
    // stored before the service is called, so even an outcome delivered during that call finds its
    // match.
    int show = ++lastShow;
    pendingShow = show;
    Sdk().Show(kind, unitId, [self = engine::Ref<MobileAds>(this), kind, unitId, show](AdOutcome outcome) {
        if (self) self->OnShowEnded(kind, unitId, show, outcome);
    });
}

void MobileAds::OnShowEnded(AdKind kind, const std::string& unitId, int show, AdOutcome outcome) {
    // Without a working service a show must keep failing, so only a live one reloads.
    if (Sdk().IsInitialized()) LoadAd(kind, unitId);

    int& pendingShow = kind == AdKind::Rewarded ? rewardedShow : midrollShow;
    // If rewarded show 1 is replaced by show 2, outcome 1 finds 2 here and is dropped; the reload
    // above has still been requested.
    if (pendingShow != show) return;
    // Cleared before answering, because the callback may start a new show and set this number
    // again.
    pendingShow = kNoShow;
    auto& then = kind == AdKind::Rewarded ? rewardedThen : midrollThen;
    if (outcome == AdOutcome::Failed) {
        DebugNew::LogError("Error showing Ad Unit " + unitId + ": Failed - the ad could not be shown");
        Answer(then, false);
        return;
    }
    // Only a completed ad counts as watched; other outcomes answer false.
    Answer(then, outcome == AdOutcome::Completed);
}

} // namespace zarn
