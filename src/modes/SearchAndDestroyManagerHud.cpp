/*
 * Shows the state of a bomb-defuse round on the local player's screen and decides when that player
 * may open the buy menu. UpdateHud is the hub: it picks the timer line from currentGameState and
 * the clocks, then hands key presses to HudBuyCheck or answers them with a banner. Menu requests
 * raised elsewhere arrive through a flag on the manager that the next buy check consumes. Banners
 * and colour grading run as tweens whose handles are kept, so a new one can kill its predecessor
 * before starting.
 */
#include "modes/SearchAndDestroyManager.h"

#include "catalogue/WeaponCarrier.h"
#include "combat/Shooter.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/RealtimeClient.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/PostProcessVolume.h"
#include "modes/BuyMenuCanvas.h"
#include "rooms/MapInfo.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "services/tween/Tweens.h"
#include "shell/DebugNew.h"
#include "shell/PointerLock.h"

#include <algorithm>
#include <cmath>

namespace zarn {

namespace {

using services::realtime::RealtimeClient;
using services::realtime::Value;
using State = SearchAndDestroyManager::GameState;
using services::tween::Ease;
using services::tween::Tweens;

// Small enough to act almost as a point test: the player has to stand in the buy area, not just
// near it.
constexpr float BUY_AREA_PROBE_RADIUS = 0.1f;
// Serves twice in the RoundEnd branch of UpdateHud: as the start of the countdown and as the
// overrun after which an error is logged.
constexpr int ROUND_END_COUNTDOWN = 6;
// Appears only in the warning text; the bounds check uses the real size of the sound list.
constexpr int MODE_SOUNDS = 7;
constexpr int BACKUP_SOUND = 4;
// Seconds at full size. With half a second to grow and half a second to shrink, a banner lasts 5
// seconds.
constexpr float BANNER_HOLD = 4.0f;

// The four grading values that SetSaturation moves together.
struct Look {
    float saturation, contrast, temperature, brightness;
};
// Buying looks grey, cooler and darker; the action look is saturated and slightly brighter.
constexpr Look BUY_LOOK{-80, 5, -25, -15};
constexpr Look ACTION_LOOK{80, 7.6f, 2, 6};

// Clamps at zero, so a phase that overruns while the next state is awaited shows zero and not a
// negative time.
std::string Timer(double seconds) { return MapInfo::ToTimer(std::max(0.0, seconds), false); }

// "t", "ct", or empty without a team.
std::string LocalTeamName() {
    auto team = RealtimeClient::Current().Teams().LocalTeam();
    return team ? team->name : std::string();
}

// Null both for a missing canvas and for one without the component; callers then fall back to
// toggling the canvas itself.
BuyMenuCanvas* MenuOf(const engine::Ref<engine::GameObject>& canvas) {
    return canvas ? canvas->GetComponent<BuyMenuCanvas>() : nullptr;
}

} // namespace

// Grouped digits and no decimals: 2500 becomes "$2,500".
std::string SearchAndDestroyManager::MoneyText(int amount) { return engine::Format("${0:n0}", {amount}); }

void SearchAndDestroyManager::RefreshMoneyText() {
    if (moneyTxt) moneyTxt->text = MoneyText(Money());
}

// Text and colour are stored before the widget check, so they are up to date even when there is no
// text object to show them.
void SearchAndDestroyManager::ShowNotification(const std::string& text, engine::Color c) {
    notificationText = text;
    notificationColor = c;
    if (!notificationTxt) return;
    notificationTxt->text = text;
    if (engine::Transform* parent = notificationTxt->transform().parent()) {
        const auto& children = parent->Children();
        // The background is found by position, as the second child of the text's parent.
        // Reordering those children in the scene would tint something else or nothing.
        if (children.size() > 1)
            if (auto* background = children[1]->GetComponent<engine::Image>()) background->color = c;
    }
    // An earlier banner may still be waiting to shrink. Without the kill, its closing tween would
    // scale the new banner away too early.
    notificationSequence.Kill();
    // Without a separate banner transform, the text object itself is scaled.
    engine::Transform* banner = notificationRectTransform ? notificationRectTransform.get() : &notificationTxt->transform();
    // The completion callback can run after the manager is destroyed, so it holds a checkable
    // reference instead of a bare this.
    engine::Ref<SearchAndDestroyManager> self = this;
    notificationSequence = Tweens::NewSequence();
    notificationSequence.Append(Tweens::Scale(*banner, 1.0f, 0.5f).SetEase(Ease::OutBack))
        .AppendInterval(BANNER_HOLD)
        .Append(Tweens::Scale(*banner, 0.0f, 0.5f).SetEase(Ease::InBack))
        .OnComplete([self] {
            if (self) self->notificationSequence = {};
        });
}

// Goes through Instance(), so it does nothing when no manager exists. Delays up to 0.01 s play at
// once without creating a timer.
void SearchAndDestroyManager::PlaySound(int soundIndex, float delay) {
    if (!Instance()) return;
    if (delay <= 0.01f) {
        Instance()->InstancePlaySound(soundIndex);
        return;
    }
    // The manager is looked up now but tested again when the delay ends, since it may be destroyed
    // in between.
    engine::Ref<SearchAndDestroyManager> manager = Instance();
    Tweens::DelayedCall(delay, [manager, soundIndex] {
        if (manager) manager->InstancePlaySound(soundIndex);
    }, false);
}

// One audio source serves all mode sounds. Each call overwrites its clip, volume, pitch and loop
// flag, so two mode sounds do not overlap.
void SearchAndDestroyManager::InstancePlaySound(int soundIndex) {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    if (!audioSource || !carrier || !carrier->data) return;
    const auto& sounds = carrier->data->vozadaruziSounds;
    if (soundIndex < 0 || soundIndex >= static_cast<int>(sounds.size())) {
        DebugNew::LogWarning("SearchAndDestroyManager: no mode sound " + std::to_string(soundIndex) + " of " +
                             std::to_string(MODE_SOUNDS));
        return;
    }
    const AudioManager::Sound& sound = sounds[static_cast<size_t>(soundIndex)];
    audioSource->clip = sound.clip;
    audioSource->volume = sound.volume;
    audioSource->pitch = sound.pitch;
    audioSource->loop = sound.loop;
    audioSource->Play();
}

// A count of -1 means "not known, count here"; other values are taken as given. The excluded actor
// is for a player whose object still exists while the death is being handled, as in OnPlayerDied.
void SearchAndDestroyManager::UpdateAlivePlayerImages(int kownTCount, int kownCTCount, int excludeActorNumber) {
    const auto& teams = RealtimeClient::Current().Teams();
    auto count = [&](int known, const char* name) {
        if (known != -1) return known;
        auto team = teams.TryGetTeamByName(name);
        // An unknown team also yields -1. No icon index is below -1, so the whole row is dimmed,
        // just as for a count of 0.
        if (!team) return -1;
        int n = 0;
        for (TeamMember* member : world().FindObjectsOfType<TeamMember>()) {
            auto* view = member->GetComponentInParent<services::realtime::NetworkView>();
            services::realtime::Player* owner = view ? view->Owner() : nullptr;
            if (!owner || owner->ActorNumber() == excludeActorNumber) continue;
            // Counted by the owner's current team in the realtime service, not by a team code
            // stored on the object.
            auto ownerTeam = teams.TeamOf(*owner);
            if (ownerTeam && ownerTeam->name == name) ++n;
        }
        return n;
    };
    const int t = count(kownTCount, TeamMember::TEAM_T);
    const int ct = count(kownCTCount, TeamMember::TEAM_CT);
    auto paint = [](std::vector<engine::Ref<engine::Image>>& row, int alive) {
        // With 3 alive in a row of 4, icons 0 to 2 are opaque and icon 3 drops to 0.2 alpha. Empty
        // slots are skipped but still take up an index.
        for (size_t i = 0; i < row.size(); ++i)
            if (row[i]) row[i]->color = engine::Color{1, 1, 1, static_cast<int>(i) < alive ? 1.0f : 0.2f};
    };
    paint(aliveTerrorImages, t);
    paint(aliveCounterTerrorImages, ct);
}

// Blends the scene's colour grading to the buy or action look. Without a volume, profile or
// grading it logs and leaves everything unchanged, including a running tween.
void SearchAndDestroyManager::SetSaturation(bool isBuy, float inSeconds) {
    engine::GameObject* ppv = world().Find("PPV");
    auto* volume = ppv ? ppv->GetComponent<engine::PostProcessVolume>() : nullptr;
    std::shared_ptr<engine::ColorGrading> grading =
        volume && volume->profile ? volume->profile->colorGrading : nullptr;
    if (!grading) {
        DebugNew::Log("PostProcessVolume is not set or does not have ColorGrading.");
        return;
    }
    // Starts from the values on screen, not from the opposite preset, so a change in mid-blend
    // continues without a jump.
    const Look from{grading->saturation, grading->contrast, grading->temperature, grading->brightness};
    const Look to = isBuy ? BUY_LOOK : ACTION_LOOK;
    // Linear blend by t. From the buy to the action look, t = 0.5 gives a saturation of -80 + 160
    // * 0.5 = 0. The captured shared pointer keeps the grading alive while the tween runs.
    auto apply = [grading, from, to](float t) {
        grading->saturation = from.saturation + (to.saturation - from.saturation) * t;
        grading->contrast = from.contrast + (to.contrast - from.contrast) * t;
        grading->temperature = from.temperature + (to.temperature - from.temperature) * t;
        grading->brightness = from.brightness + (to.brightness - from.brightness) * t;
    };
    // Must come before the immediate branch as well, or the old tween would overwrite the values
    // set there on its next step.
    saturationTween.Kill();
    if (inSeconds <= 0) {
        apply(1);
        return;
    }
    saturationTween = Tweens::Float(0, 1, inSeconds, apply).SetEase(Ease::InOutSine).SetTarget(*this);
}

// Called with progress in seconds. The bar is shown only for the local player's own defuse: 2.5 of
// 5 seconds fills it to 0.5 and reads "2.5/5.0".
void SearchAndDestroyManager::OnBombDefuseUpdate(bool isMine, float valueSoFar, float defuseTime) {
    if (defusingImage) defusingImage->gameObject().SetActive(isMine);
    if (!isMine) return;
    // A zero or negative defuse time gives 0 instead of a division by zero, and the clamp holds an
    // overshoot at a full bar.
    defuseProgress = defuseTime > 0 ? std::clamp(valueSoFar / defuseTime, 0.0f, 1.0f) : 0;
    if (defusingImage) defusingImage->fillAmount = defuseProgress;
    if (defusingTxt) defusingTxt->text = engine::Format("{0:F1}/{1:F1}", {valueSoFar, defuseTime});
}

void SearchAndDestroyManager::OnStopDefuse() { HideDefuseBar(); }

// Also called on every HUD update in RoundEnd, so a defuse cut off by the end of the round leaves
// no bar behind.
void SearchAndDestroyManager::HideDefuseBar() {
    defuseProgress = 0;
    if (defusingImage) defusingImage->gameObject().SetActive(false);
    if (defusingTxt) defusingTxt->text = "";
}

bool SearchAndDestroyManager::IsBuyMenuOpen() const { return buyMenuCanvas && buyMenuCanvas->activeSelf(); }

// ForceClose is preferred because it lets the menu component do its own closing; plain
// deactivation is for a canvas without one.
void SearchAndDestroyManager::TryCloseBuyMenu() {
    if (BuyMenuCanvas* menu = MenuOf(buyMenuCanvas)) menu->ForceClose();
    else if (buyMenuCanvas) buyMenuCanvas->SetActive(false);
}

void SearchAndDestroyManager::OpenBuyMenu() {
    if (BuyMenuCanvas* menu = MenuOf(buyMenuCanvas)) menu->Init(BuyMenuCanvas::BuyLayout::Base);
    else if (buyMenuCanvas) buyMenuCanvas->SetActive(true);
}

// Only raises a flag. The menu opens at the next HudBuyCheck, and only if that check's own
// conditions hold.
void SearchAndDestroyManager::RequestToOpenBuyMenu() {
    if (SearchAndDestroyManager* manager = Instance()) manager->isRequestingToOpenBuyMenu = true;
}

bool SearchAndDestroyManager::BuyKeyPressed() const {
    // The cast is needed because world() is called here on a non-const manager; the input is only
    // read.
    const engine::Input& input = const_cast<SearchAndDestroyManager*>(this)->world().input();
    return input.GetKeyDown(engine::KeyCode::V) || input.GetButtonDown("Y");
}

// Opens the menu when asked by key or by flag, provided the local player has a shooter and stands
// in the buy area. The caller decides whether the phase allows buying.
void SearchAndDestroyManager::HudBuyCheck() {
    const bool asked = BuyKeyPressed() || isRequestingToOpenBuyMenu;
    // Cleared before the checks below, so a request made outside the buy area is dropped and does
    // not open the menu later when the player walks in.
    isRequestingToOpenBuyMenu = false;
    if (!asked) return;
    Shooter* shooter = MyShooter();
    if (!shooter) return;
    engine::Vector3 at = shooter->transform().position();
    if (engine::GameObject* player = MyPlayerObject()) at = player->transform().position();
    // Collide makes the query count trigger colliders, so a buy area can be a volume that players
    // walk through.
    if (!engine::Physics::CheckSphere(at, BUY_AREA_PROBE_RADIUS, engine::LayerMask::GetMask(BUY_AREA_LAYER),
                                      engine::QueryTriggerInteraction::Collide))
        return;
    OpenBuyMenu();
    PointerLock::LockCursor(false);
    PointerLock::StaticOnEscape();
}

void SearchAndDestroyManager::UpdateHud() {
    const int frame = world().time().frameCount;
    // A key press reads as down for the whole frame, so a second pass in the same frame would
    // repeat its banners and menu opening.
    if (frame == hudLastFrame) return;
    hudLastFrame = frame;
    const engine::Color red = engine::Color::red();
    const std::string team = LocalTeamName();
    const double roundTime = currentRoundTime();
    const double now = RealtimeClient::Current().Time();
    std::string line;

    switch (currentGameState) {
    case State::WaitingForPlayers: {
        MapInfo* match = MapInfo::instance();
        // Without a MapInfo the start is taken as now, which holds the display at the full waiting
        // time.
        const double started = match ? match->matchStartServerTime : now;
        currentTimerText = Timer(START_AFTER_TIME() - (now - started));
        line = "Starting in: " + currentTimerText;
        if (BuyKeyPressed()) ShowNotification("Buy time didn't start yet.", red);
        break;
    }
    case State::BuyPhase:
        currentTimerText = Timer(BUY_PHASE_TIME - roundTime);
        line = "Buy Equipment: " + currentTimerText;
        HudBuyCheck();
        break;
    case State::ActionPhase: {
        // Buying stays open for the first STILL_ALLOW_BUY_TIME seconds of this phase's clock;
        // after that a menu left open is closed by force.
        if (roundTime <= STILL_ALLOW_BUY_TIME) {
            HudBuyCheck();
        } else {
            if (BuyKeyPressed()) ShowNotification("Buy time ended", red);
            if (!checkedBackupAtMyLocationAudio) {
                // Set whatever the roll gives, so the sound gets one chance of about 20 percent
                // and not one per frame.
                checkedBackupAtMyLocationAudio = true;
                if (world().random().value() > 0.8f) InstancePlaySound(BACKUP_SOUND);
            }
            if (IsBuyMenuOpen()) {
                ShowNotification("Buy time ended.", red);
                TryCloseBuyMenu();
                PointerLock::LockCursor(false);
                PointerLock::StaticOnEscape();
                if (Shooter* shooter = MyShooter()) shooter->HideCustomBottomTip();
            }
        }
        currentTimerText = Timer(ROUND_DURATION - roundTime);
        line = (team == "t" ? "Plant the bomb: " : team.empty() ? "Action Phase: " : "Protect: ") + currentTimerText;
        break;
    }
    case State::BombPlanted: {
        if (BuyKeyPressed()) ShowNotification("Buy time ended.", red);
        // Counts up from the plant, unlike the other phases. Defenders get a line without a time,
        // so they are not shown how long the bomb has been ticking.
        currentTimerText = Timer(now - lastBombPlantTime);
        line = team == "t"    ? "Protect the bomb: " + currentTimerText
               : team.empty() ? "Bomb planted: " + currentTimerText
                              : std::string("Defuse the bomb");
        break;
    }
    case State::RoundEnd: {
        if (BuyKeyPressed()) ShowNotification("Buy time ended.", red);
        HideDefuseBar();
        currentTimerText.clear();
        // Measured on the local game clock, while the other phases use server time;
        // lastRoundEndTime has to be taken from the same clock.
        const float since = world().time().time - lastRoundEndTime;
        // The cast drops fractions: 2.9 s after the end gives 6 - 2 = 4. Zero is still shown as a
        // number, so "Starting New Round..." appears from 7 s on.
        const int n = ROUND_END_COUNTDOWN - static_cast<int>(since);
        line = n < 0 ? "Starting New Round..." : engine::Format("Next Round in: {0}", {n});
        // Reached 12 s after the round ended, when n is -6, and logged on each update from then
        // until the state changes.
        if (n <= -ROUND_END_COUNTDOWN)
            DebugNew::LogError(engine::Format("Still waiting for the next round {0} s after \"Starting New Round...\"", {-n}));
        break;
    }
    // Leaves the line empty, which blanks the timer text below.
    case State::GameOver: break;
    }
    if (timerTxt) timerTxt->text = line;
    const int round = CurrentRound();
    if (currentRoundTxt) {
        currentRoundTxt->text = engine::Format("Round {0}", {round});
        // The label stays hidden until the first round has a number.
        currentRoundTxt->gameObject().SetActive(round > 0);
    }
    RefreshMoneyText();
}

} // namespace zarn
