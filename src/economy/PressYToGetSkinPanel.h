#pragma once

#include "engine/PointerHandler.h"
#include "engine/Object.h"
#include "modes/MidgameReward.h"
#include "shell/Popup.h"

#include <functional>
#include <memory>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace zarn {

/*
  The mid-match reward offer: a countdown, and Y (or a tap on phones) to watch
  a rewarded ad for the reward. The callback runs once, when the offer is
  claimed or runs out, whatever the ad answers and whenever. A reward whose
  write fails stays offered.
*/
class PressYToGetSkinPanel : public Popup, public engine::PointerHandler {
public:
    static constexpr float PULSE_SECONDS = 0.3f;
    static constexpr float PULSE_SCALE = 1.1f;

    engine::Ref<engine::GameObject> MOBILE;
    engine::Ref<engine::GameObject> PC;
    engine::Ref<engine::Image> mainItemImage;
    engine::Ref<engine::Text> rewardNameTxt;
    engine::Ref<engine::Text> TopTxt;
    engine::Ref<engine::Text> showtimeTxt;

    std::shared_ptr<const MidgameReward> midgameReward;
    float initTime = 0;
    bool closed = true;
    // Runs once the offer is claimed or has run out.
    std::function<void()> onClaimedOrClosed;
    float showtime = 0;
    bool pressedY = false;
    bool mobilePressed = false;

    void Init(double matchTimeInSeconds, std::shared_ptr<const MidgameReward> newMidgameReward,
              std::function<void()> _onClaimedOrClosed);

    // Seconds the offer has left; 0 or less once it ran out.
    float SecondsLeft() const;

    void Update() override;
    void OnPointerDown(const engine::PointerEventData& e) override;

private:
    void OnAdAnswered(bool watched, unsigned offer);
    void Finish();

    unsigned offerNumber = 0; // tells a late answer which offer it belongs to
    bool granted = false;
    bool granting = false;
    float pulseTime = 0;
};

} // namespace zarn
