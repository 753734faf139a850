/*
 * Plays the part of an ad SDK: each call is logged, and those with a result take it from scripted
 * outcomes instead of a real ad. The result is settled when the call is made, then AnswerLater
 * queues a closure stamped with the current frame, and Dispatch delivers it in a later one. Banner
 * and gameplay calls take effect at once and have no answer. Of sets the clock that AnswerLater
 * reads, so an instance must be obtained through Of or Current before anything is queued.
 */
#include "services/ads/AdsSdk.h"

#include "engine/Time.h"
#include "engine/World.h"

namespace services::ads {

namespace {

const char* Name(AdKind kind) { return kind == AdKind::Rewarded ? "Rewarded" : "Interstitial"; }

const char* Name(BannerSlot slot) {
    switch (slot) {
    case BannerSlot::Top: return "Top";
    case BannerSlot::Bottom: return "Bottom";
    case BannerSlot::Right: return "Right";
    }
    return "?";
}

} // namespace

AdsSdk& AdsSdk::Current() { return Of(engine::World::Require()); }

AdsSdk& AdsSdk::Of(engine::World& world) {
    auto& sdk = world.Statics<AdsSdk>();
    // Of runs on every access, so the flag keeps it from adding another hook each time.
    if (!sdk.hooked) {
        sdk.hooked = true;
        sdk.clock = &world.time();
        world.AddHook(engine::World::Phase::Dispatch, [&sdk] { sdk.Dispatch(); });
    }
    return sdk;
}

void AdsSdk::Initialize(std::function<void()> onDone) {
    callLog.push_back("Initialize");
    // A scripted failure queues nothing: initialized stays as it was and onDone is dropped without
    // a call.
    if (!initSucceeds) return;
    AnswerLater([this, onDone = std::move(onDone)] {
        initialized = true;
        if (onDone) onDone();
    });
}

void AdsSdk::Load(AdKind kind, const std::string& unitId, std::function<void(bool)> onLoaded) {
    callLog.push_back(std::string("Load ") + Name(kind) + " " + unitId);
    // Taken at the call, so scripted results go to loads in call order; loadedUnits changes only
    // on delivery.
    bool loaded = NextLoad();
    AnswerLater([this, unit = Unit{kind, unitId}, loaded, onLoaded = std::move(onLoaded)] {
        if (loaded) loadedUnits.insert(unit);
        else loadedUnits.erase(unit);
        if (onLoaded) onLoaded(loaded);
    });
}

bool AdsSdk::IsLoaded(AdKind kind, const std::string& unitId) const { return loadedUnits.contains({kind, unitId}); }

void AdsSdk::Show(AdKind kind, const std::string& unitId, std::function<void(AdOutcome)> onClosed) {
    callLog.push_back(std::string("Show ") + Name(kind) + " " + unitId);
    // A unit that was never loaded shows nothing, so it leaves the scripted outcomes alone.
    AdOutcome outcome = loadedUnits.erase({kind, unitId}) ? NextShow() : AdOutcome::Failed;
    // The unit has already left loadedUnits, so a second Show made before this answer arrives gets
    // Failed.
    AnswerLater([outcome, onClosed = std::move(onClosed)] {
        if (onClosed) onClosed(outcome);
    });
}

void AdsSdk::ShowBanner(BannerSlot slot, const std::string& placement) {
    callLog.push_back(std::string("ShowBanner ") + Name(slot) + " " + placement);
    banners[Index(slot)] = {true, placement};
}

void AdsSdk::HideBanner(BannerSlot slot) {
    callLog.push_back(std::string("HideBanner ") + Name(slot));
    banners[Index(slot)] = {};
}

void AdsSdk::GameplayStart() { callLog.push_back("GameplayStart"); }

void AdsSdk::GameplayStop() { callLog.push_back("GameplayStop"); }

void AdsSdk::Midroll(std::function<void(AdOutcome)> onDone) {
    callLog.push_back("Midroll");
    AnswerLater([outcome = NextShow(), onDone = std::move(onDone)] {
        if (onDone) onDone(outcome);
    });
}

void AdsSdk::RewardedBreak(std::function<void(bool)> onDone) {
    callLog.push_back("RewardedBreak");
    // Only Completed earns the reward; Skipped, Failed and TooShort all arrive as false.
    AnswerLater([rewarded = NextShow() == AdOutcome::Completed, onDone = std::move(onDone)] {
        if (onDone) onDone(rewarded);
    });
}

void AdsSdk::AnswerLater(std::function<void()> deliver) { answers.push_back({clock->frameCount, std::move(deliver)}); }

void AdsSdk::Dispatch() {
    // Frames only grow, so the answers due are at the front; those queued by an
    // answer being delivered carry this frame and wait for the next.
    while (!answers.empty() && answers.front().frame < clock->frameCount) {
        // Moved out and popped first, so the queue no longer holds this answer while its callback
        // runs and perhaps queues more.
        auto deliver = std::move(answers.front().deliver);
        answers.pop_front();
        deliver();
    }
}

bool AdsSdk::NextLoad() {
    if (scriptedLoads.empty()) return true;
    bool loaded = scriptedLoads.front();
    scriptedLoads.pop_front();
    return loaded;
}

AdOutcome AdsSdk::NextShow() {
    if (scriptedShows.empty()) return AdOutcome::Completed;
    AdOutcome outcome = scriptedShows.front();
    scriptedShows.pop_front();
    return outcome;
}

} // namespace services::ads
