/*
 * Runs one timed reward offer at a time. Init sets the offer up and numbers it, and Update counts
 * it down, pulses the panel and turns a key press or tap into a rewarded ad. A watched ad leads to
 * a grant through ItemInspectPanel, and a stored grant or the end of the countdown leads to
 * Finish. The ad and the grant both answer through callbacks, so each carries its offer's number
 * and is dropped once another Init has run.
 */
#include "economy/PressYToGetSkinPanel.h"

#include "catalogue/Item.h"
#include "catalogue/WeaponCarrier.h"
#include "economy/ItemInspectPanel.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "engine/Debug.h"
#include "shell/PlatformDetector.h"
#include "shell/SdkManager.h"
#include "shell/SetMyImage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace zarn {

namespace {

// Gives 0 without a carrier or its data, which makes every forced class count as out of range.
int ClassCount() {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    return carrier && carrier->data ? static_cast<int>(carrier->data->classes.size()) : 0;
}

} // namespace

void PressYToGetSkinPanel::Init(double matchTimeInSeconds, std::shared_ptr<const MidgameReward> newMidgameReward,
                                std::function<void()> _onClaimedOrClosed) {
    // Raised even when the new reward is null, so answers still pending for the previous offer
    // stop matching.
    ++offerNumber;
    midgameReward = std::move(newMidgameReward);
    onClaimedOrClosed = std::move(_onClaimedOrClosed);
    pressedY = false;
    mobilePressed = false;
    granted = false;
    granting = false;
    if (!midgameReward) {
        closed = true;
        return;
    }
    const MidgameReward& reward = *midgameReward;
    if (MOBILE) MOBILE->SetActive(PlatformDetector::isMobile());
    if (PC) PC->SetActive(!PlatformDetector::isMobile());
    Show();
    if (TopTxt) TopTxt->text = reward.topText;
    closed = false;
    initTime = world().time().time;
    if (mainItemImage) {
        const float s = reward.imageScale;
        mainItemImage->transform().SetLocalScale({reward.flipView ? -s : s, s, s});
        SetMyImage::SetImageLoad(reward.rewardIconAdPath, mainItemImage.get(), engine::FilterMode::Bilinear);
    }
    if (rewardNameTxt) rewardNameTxt->text = reward.name;
    float rewardShowtime = reward.showtime;
    // Written as a negated comparison so that NaN is caught as well; a plain test for less than 0
    // would let it through.
    if (!(rewardShowtime >= 0)) {
        engine::Debug::LogError("PressYToGetSkinPanel: showtime " + std::to_string(rewardShowtime) + " of " + reward.name +
                           " read as 0");
        rewardShowtime = 0;
    }
    // The offer ends at least 3 seconds before the given match time: a showtime of 15 with 10
    // seconds of match gives 7. With 2 seconds it gives -1, and the first Update without a press
    // finishes the offer.
    showtime = std::min(rewardShowtime, static_cast<float>(matchTimeInSeconds - 3));
    pulseTime = 0;
    transform().SetLocalScale({1, 1, 1});
}

float PressYToGetSkinPanel::SecondsLeft() const { return showtime - (world().time().time - initTime); }

void PressYToGetSkinPanel::OnPointerDown(const engine::PointerEventData&) {
    if (PlatformDetector::isMobile()) mobilePressed = true;
}

void PressYToGetSkinPanel::Update() {
    if (closed || !midgameReward) return;
    const float left = SecondsLeft();
    if (showtimeTxt) showtimeTxt->text = MapInfo::ToTimer(std::max(0.0f, left), false);

    // In and out of the larger size, easing both ways.
    pulseTime += world().time().deltaTime;
    // The phase runs from 0 to 2 over 0.6 seconds, and t folds it into a rise and a fall. At
    // pulseTime 0.45 the phase is 1.5, t and eased are both 0.5, and the scale is 1.05.
    const float phase = std::fmod(pulseTime, 2 * PULSE_SECONDS) / PULSE_SECONDS;
    const float t = phase <= 1 ? phase : 2 - phase;
    const float eased = t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    const float s = 1 + (PULSE_SCALE - 1) * eased;
    transform().SetLocalScale({s, s, s});

    const bool press = world().input().GetKeyDown(engine::KeyCode::Y) || mobilePressed;
    // pressedY blocks a second ad while one is open, and granting blocks it while the reward is
    // being stored.
    if (press && !pressedY && !granting) {
        pressedY = true;
        mobilePressed = false;
        SdkManager* sdk = SdkManager::Instance();
        if (!sdk) {
            // The press is given back, so a later one can try again.
            pressedY = false;
            return;
        }
        engine::Ref<PressYToGetSkinPanel> self(this);
        const unsigned offer = offerNumber;
        sdk->ShowAd("PressYToGetSkinPanel_" + midgameReward->name, AdType::Rewarded, [self, offer](bool watched) {
            if (self) self->OnAdAnswered(watched, offer);
        });
        return;
    }
    // Drops a tap made while an ad or a grant is under way; kept, it would start another ad as
    // soon as that one ended.
    mobilePressed = false;
    if (left <= 0) Finish();
}

void PressYToGetSkinPanel::OnAdAnswered(bool watched, unsigned offer) {
    // Only the number is compared, not `closed`: the countdown goes on during the ad, and an ad
    // watched past its end still grants the reward.
    if (offer != offerNumber) return;
    // Cleared before the other tests, so an ad that was not watched to the end can be tried again.
    pressedY = false;
    if (!watched || granted || granting || !midgameReward) return;
    // This copy goes into the callback and keeps the reward alive until the store answers, even if
    // Init replaces midgameReward meanwhile.
    const std::shared_ptr<const MidgameReward> reward = midgameReward;
    if (!reward->itemToGive) {
        engine::Debug::LogError("PressYToGetSkinPanel: " + reward->name + " has nothing to give");
        return;
    }
    int amount = reward->amountToGive;
    if (amount < 0) {
        engine::Debug::LogError("PressYToGetSkinPanel: amount " + std::to_string(amount) + " of " + reward->name + " read as 0");
        amount = 0;
    }
    granting = true;
    engine::Ref<PressYToGetSkinPanel> self(this);
    ItemInspectPanel::GiveItem(*reward->itemToGive, amount, [self, reward, offer](bool stored) {
        if (!self || offer != self->offerNumber) return;
        self->granting = false;
        // A reward that was not stored stays offered while time is left.
        if (!stored) return;
        self->granted = true;
        const int forced = reward->forceSetClass;
        // -1 stands for no class change. Any other value must be a valid class index, and the
        // switch needs a NetworkManager: without one, the carrier's class is left as it is too.
        if (forced != -1) {
            if (forced < 0 || forced >= ClassCount()) {
                engine::Debug::LogError("PressYToGetSkinPanel: no class " + std::to_string(forced) + " to switch to");
            } else if (NetworkManager* network = NetworkManager::instance()) {
                if (WeaponCarrier* carrier = WeaponCarrier::instance()) carrier->SetClass(forced);
                network->OnGameplayWeaponClassChanged(forced);
            }
        }
        self->Finish();
    });
}

void PressYToGetSkinPanel::Finish() {
    if (closed) return;
    // Set before the callback runs, so a call that leads back here returns at once and the
    // callback cannot run twice for one offer.
    closed = true;
    if (onClaimedOrClosed) onClaimedOrClosed();
    Close();
}

} // namespace zarn
