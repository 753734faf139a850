#pragma once

#include "engine/MonoBehaviour.h"
#include "services/ads/AdsSdk.h"

#include <functional>
#include <string>

namespace zarn {

/*
  The mobile ads service as the game uses it: one interstitial unit for
  midrolls and one rewarded unit, loaded once the service is up and loaded
  again after every show, since showing uses the loaded ad up.
  Rule: each show is answered once, to the caller of that show. An answer for a
  show nobody waits for any more (replaced by a later show of the same unit, or
  already answered) is dropped.
*/
class MobileAds : public engine::MonoBehaviour {
public:
    static constexpr const char* INTERSTITIAL_ANDROID = "Interstitial_Android";

    // The ad network's ids of this game.
    std::string androidGameId = "zarn-android-game";
    std::string iOSGameId = "zarn-ios-game";
    std::string gameId;

    std::string rewardedAndroidId = "Rewarded_Android";
    std::string rewardedIOSId = "Rewarded_iOS";
    // The units in use; this build takes the Android ones.
    std::string interstitialUnitId;
    std::string rewardedUnitId;

    // The component that started last, while it lives.
    static MobileAds* _instance();

    void InitializeAds();
    void LoadAds();
    void ShowMidroll(std::function<void(bool)> then);
    void ShowRewarded(std::function<void(bool)> then);

    void Awake() override;
    void Start() override;

private:
    static constexpr int kNoShow = 0;

    services::ads::AdsSdk& Sdk() const;
    void LoadAd(services::ads::AdKind kind, const std::string& unitId);
    void Show(services::ads::AdKind kind, const std::string& unitId, int& pendingShow);
    void OnInitializationComplete();
    void OnShowEnded(services::ads::AdKind kind, const std::string& unitId, int show, services::ads::AdOutcome outcome);

    std::function<void(bool)> rewardedThen;
    std::function<void(bool)> midrollThen;
    // The show each callback waits for.
    int rewardedShow = kNoShow;
    int midrollShow = kNoShow;
    int lastShow = kNoShow;
};

} // namespace zarn
