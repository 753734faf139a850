#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Time;
class World;
}

namespace services::ads {

enum class AdKind { Rewarded, Interstitial };
enum class AdOutcome { Completed, Skipped, Failed, TooShort };
enum class BannerSlot { Top, Bottom, Right };

/*
  The mobile ads SDK and the web portal's SDK of one client, as the game sees
  them. Outcomes are scripted: unless a test queues others, initialisation
  succeeds, every load succeeds and every show completes.
  Rule: like the real SDKs, every answer comes later, at the Dispatch phase of
  a frame after the call and never inside it; answers still owed when the
  world goes are dropped with it.
*/
class AdsSdk {
public:
    AdsSdk() = default;
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    static AdsSdk& Current();
    // The SDK of `world`, hooked into its frame on first use.
    static AdsSdk& Of(engine::World& world);

    // `onDone` runs once the SDK is up, never when initialisation fails.
    void Initialize(std::function<void()> onDone);
    bool IsInitialized() const { return initialized; }

    // The unit counts as loaded from the answer on.
    void Load(AdKind kind, const std::string& unitId, std::function<void(bool loaded)> onLoaded);
    bool IsLoaded(AdKind kind, const std::string& unitId) const;
    // Showing uses the ad up, so the unit must be loaded again; a unit that is not loaded fails.
    void Show(AdKind kind, const std::string& unitId, std::function<void(AdOutcome)> onClosed);

    void ShowBanner(BannerSlot slot, const std::string& placement);
    void HideBanner(BannerSlot slot);
    bool BannerVisible(BannerSlot slot) const { return banners[Index(slot)].visible; }
    // The placement of the banner on show; empty when the slot is hidden.
    const std::string& BannerPlacement(BannerSlot slot) const { return banners[Index(slot)].placement; }

    // The web portal: play sessions, breaks between rounds and rewarded breaks.
    void GameplayStart();
    void GameplayStop();
    void Midroll(std::function<void(AdOutcome)> onDone);
    void RewardedBreak(std::function<void(bool rewarded)> onDone);

    // Scripting, for tests: the next outcomes in order, used up one per load or show.
    void ScriptInitialize(bool succeeds) { initSucceeds = succeeds; }
    void ScriptLoads(std::same_as<bool> auto... loaded) { (scriptedLoads.push_back(loaded), ...); }
    void ScriptShows(std::same_as<AdOutcome> auto... outcomes) { (scriptedShows.push_back(outcomes), ...); }

    // Every call the game made, in order, as "Name arguments".
    const std::vector<std::string>& CallLog() const { return callLog; }

private:
    struct PendingAnswer {
        int frame; // the frame the call was made in
        std::function<void()> deliver;
    };
    struct Banner {
        bool visible = false;
        std::string placement;
    };
    using Unit = std::pair<AdKind, std::string>;

    static std::size_t Index(BannerSlot slot) { return static_cast<std::size_t>(slot); }

    void AnswerLater(std::function<void()> deliver);
    void Dispatch();
    bool NextLoad();
    AdOutcome NextShow();

    const engine::Time* clock = nullptr;
    bool hooked = false;
    bool initSucceeds = true;
    bool initialized = false;
    std::set<Unit> loadedUnits;
    std::array<Banner, 3> banners;
    std::deque<bool> scriptedLoads;
    std::deque<AdOutcome> scriptedShows;
    std::deque<PendingAnswer> answers;
    std::vector<std::string> callLog;
};

} // namespace services::ads
