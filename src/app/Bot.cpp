#include "app/Bot.h"


#include "combat/Shooter.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Joystick.h"
#include "engine/LayerMask.h"
#include "engine/Mathf.h"
#include "engine/Physics.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "modes/GameEndedPanel.h"
#include "player/MobileControls.h"
#include "player/MobileGameButton.h"
#include "player/PlayerInput.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "rooms/TeamSelectPanel.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"

#include <algorithm>
#include <cmath>

namespace zarn {

namespace {

MobileControls* Controls(engine::GameObject*& player) {
    if (!NetworkManager::TryGetMyPlayer(player)) return nullptr;
    PlayerInput* input = player->GetComponent<PlayerInput>();
    return input ? input->currentMobileControls.get() : nullptr;
}

} // namespace

Bot::Bot(engine::World& w, std::uint32_t seed, std::vector<std::string> liked)
    : world(w), random(seed), danceRandom(seed ^ 0x5eed0da7u), likedModes(std::move(liked)) {
    // Some players never touch the team panel and let its countdown choose.
    waitsForAutoPick = random.value() < 0.25f;
    hook = world.AddHook(engine::World::Phase::Input, [this] {
        TapPanels();
        Think();
    });
}

Bot::~Bot() { world.RemoveHook(hook); }

bool Bot::Tap(engine::World& world, const std::string& objectName) {
    engine::GameObject* target = world.Find(objectName);
    if (!target || !target->activeInHierarchy()) return false;
    engine::World* was = engine::World::Current();
    world.MakeCurrent();
    engine::EventSystem::Current().Click(*target, {960, 540});
    if (was) was->MakeCurrent();
    return true;
}

void Bot::TapPanels() {
    ChooseTeam();
    Vote();
    Resume();
}

void Bot::Resume() {
    MapInfo* match = MapInfo::instance();
    if (!match || !match->gamePausedPanel || !match->gamePausedPanel->activeInHierarchy() || match->matchEnded) {
        resumeAt = -1;
        return;
    }
    const float now = world.time().realtimeSinceStartup;
    if (resumeAt < 0) resumeAt = now + random.Range(0.6f, 1.5f);
    if (now < resumeAt) return;
    Tap(world, "ResumeButton");
    resumeAt = now + 1; // a tap inside the menu's lock time is ignored: again a moment later
}

void Bot::ChooseTeam() {
    TeamSelectPanel* panel = nullptr;
    if (!TeamSelectPanel::TryGet(panel)) {
        teamTapAt = -1;
        return;
    }
    const float now = world.time().realtimeSinceStartup;
    if (teamTapAt < 0) {
        // A moment to read the panel first.
        teamTapAt = now + random.Range(0.8f, 2.5f);
        teamTaps = random.value() < 0.5f ? 0 : 1;
        return;
    }
    if (waitsForAutoPick || now < teamTapAt) return;
    // A refused pick leaves the panel open with the reason: the other team next time.
    const char* name = teamTaps++ % 2 == 0 ? "Team1Button" : "Team2Button";
    if (engine::Transform* button = panel->transform().Find(name)) {
        engine::EventSystem::Current().Click(button->gameObject(), {960, 540});
        lastTeamButton = name;
    }
    teamTapAt = now + 1;
}

void Bot::Vote() {
    GameEndedPanel* panel = GameEndedPanel::Instance();
    if (!panel || !panel->gameObject().activeInHierarchy() || votedOn.get() == &panel->gameObject()) {
        if (!panel) voteAt = -1;
        return;
    }
    std::vector<int> shown;
    for (int i = 0; i < GameEndedPanel::OPTIONS; ++i) {
        const auto& option = panel->mapVoteGOs[static_cast<std::size_t>(i)];
        if (option && option->activeInHierarchy() && panel->mapVoteBtns[static_cast<std::size_t>(i)]) shown.push_back(i);
    }
    if (shown.empty()) return;
    const float now = world.time().realtimeSinceStartup;
    if (voteAt < 0) {
        voteAt = now + random.Range(1.0f, 5.0f);
        return;
    }
    if (now < voteAt) return;
    auto textOf = [&](int i) {
        const auto& label = panel->mapVoteTxts[static_cast<std::size_t>(i)];
        return label ? label->text : std::string();
    };
    // The second line of an option names its mode.
    auto modeOf = [&](int i) {
        const std::string text = textOf(i);
        const std::size_t from = text.find("\r\n");
        if (from == std::string::npos) return std::string();
        const std::size_t to = text.find("\r\n", from + 2);
        return text.substr(from + 2, to == std::string::npos ? std::string::npos : to - from - 2);
    };
    int choice = shown[static_cast<std::size_t>(random.Range(0, static_cast<int>(shown.size())))];
    for (auto liked = likedModes.rbegin(); liked != likedModes.rend(); ++liked)
        for (int i : shown)
            if (modeOf(i) == *liked) choice = i;
    lastVote = textOf(choice);
    engine::EventSystem::Current().Click(panel->mapVoteBtns[static_cast<std::size_t>(choice)]->gameObject(), {960, 540});
    votedOn = &panel->gameObject();
}

void Bot::Think() {
    engine::GameObject* player = nullptr;
    MobileControls* controls = Controls(player);
    if (!controls || !controls->moveJoystick) {
        Release();
        return;
    }
    engine::Input& input = world.input();
    engine::EventSystem& ui = engine::EventSystem::Current();
    engine::GameObject& stick = controls->moveJoystick->gameObject();
    // The fingers lift off the old controls before they touch the new ones.
    if (touching.get() != &controls->gameObject()) Release();
    touching = &controls->gameObject();
    if (!moving) {
        stickAt = {200, 200};
        input.BeginTouch(MOVE_FINGER, stickAt);
        ui.Down(stick, stickAt);
        input.BeginTouch(LOOK_FINGER, lookAt);
        moving = true;
    }
    const bool opponentInSight = Aim(*player, *controls);
    if (!opponentInSight) Steer(player->transform().position());
    // Mostly forward, drifting a little to the sides.
    engine::Vector2 push{random.Range(-30.0f, 30.0f), 110};
    if (ThinkOfDance(*controls, opponentInSight)) push = {0, 0};
    input.MoveTouch(MOVE_FINGER, stickAt + push);
    ui.Drag(stick, stickAt + push);
    if (lookLifted) {
        // Down again in the middle, a frame after it lifted: a touch cannot end and begin in one frame.
        lookAt.x = 1400;
        input.BeginTouch(LOOK_FINGER, lookAt);
        lookLifted = false;
        return;
    }
    lookAt.x += turnSpeed;
    if (lookAt.x < 1000 || lookAt.x > 1800) {
        // At the edge of its reach the finger lifts.
        input.EndTouch(LOOK_FINGER);
        lookLifted = true;
        return;
    }
    input.MoveTouch(LOOK_FINGER, lookAt);
}

void Bot::Steer(engine::Vector3 at) {
    float now = world.time().time;
    if (now < nextTurnAt) return;
    bool stuck = engine::Vector3::Distance(at, lastCheckedAt) < 1;
    lastCheckedAt = at;
    nextTurnAt = now + random.Range(0.5f, 2.0f);
    // Against a wall it turns hard; in the open it wanders.
    if (stuck) turnSpeed = random.value() < 0.5f ? -9.0f : 9.0f;
    else turnSpeed = random.value() < 0.4f ? 0 : random.Range(-4.0f, 4.0f);
}

bool Bot::Aim(engine::GameObject& player, MobileControls& controls) {
    Shooter* shooter = player.GetComponent<Shooter>();
    engine::Camera* eye = shooter ? shooter->cam.get() : nullptr;
    if (!eye) return false;
    engine::Vector3 from = eye->transform().position();
    engine::Vector3 ahead = eye->transform().forward();
    // Degrees to turn right to face a point, level with the ground.
    auto turnTo = [&](engine::Vector3 point) {
        engine::Vector3 to = point - from;
        return engine::Mathf::DeltaAngle(std::atan2(ahead.x, ahead.z) * engine::Mathf::Rad2Deg,
                                         std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg);
    };
    const services::realtime::NetworkView* target = nullptr;
    float smallestTurn = 0;
    const TeamMember* myTeam = player.GetComponent<TeamMember>();
    const int myTeamCode = myTeam && myTeam->enabled() ? myTeam->thisTeamCode : TeamMember::kNoTeam;
    // The players the room's client built, in the order their objects were made.
    for (const auto& seen : services::realtime::RealtimeClient::Of(world).Views()) {
        const services::realtime::NetworkView* view = seen.get();
        if (!view || !view->gameObject().activeInHierarchy()) continue;
        if (view->IsMine() || !view->GetComponent<Shooter>()) continue;
        // Nobody shoots at a teammate: the shots would do nothing and the bot would follow it around.
        const TeamMember* theirs = view->GetComponent<TeamMember>();
        if (myTeamCode != TeamMember::kNoTeam && theirs && theirs->thisTeamCode == myTeamCode) continue;
        engine::Vector3 body = view->transform().position() + engine::Vector3{0, 1.4f, 0};
        // Farther players are too small to see.
        if (engine::Vector3::Distance(from, body) >= 60 ||
            engine::Physics::Linecast(from, body, engine::LayerMask::GetMask("Default")))
            continue;
        // The one nearest the crosshair, as a person would pick: the game's aim assist pulls toward it too.
        const float turn = std::abs(turnTo(body));
        if (target && turn >= smallestTurn) continue;
        smallestTurn = turn;
        target = view;
    }
    bool onTarget = false;
    LiftSlotFinger();
    if (target) {
        const float error = turnTo(target->transform().position() + engine::Vector3{0, 1.4f, 0});
        turnSpeed = std::clamp(error * 0.5f, -10.0f, 10.0f);
        onTarget = std::abs(error) < 4;
        ThinkOfGrenade(controls, engine::Vector3::Distance(from, target->transform().position()));
    } else if (backToFirstAt >= 0 && world.time().time >= backToFirstAt) {
        backToFirstAt = -1;
        TapSlot(controls.weapon1Button.get());
    }
    engine::EventSystem& ui = engine::EventSystem::Current();
    if (controls.shootButton && onTarget != shooting) {
        engine::GameObject& button = controls.shootButton->gameObject();
        if (onTarget) {
            world.input().BeginTouch(SHOOT_FINGER, {1700, 300});
            ui.Down(button, {1700, 300});
        } else {
            ui.Up(button, {1700, 300});
            world.input().EndTouch(SHOOT_FINGER);
        }
        shooting = onTarget;
    }
    return target != nullptr;
}

void Bot::ThinkOfGrenade(MobileControls& controls, float distance) {
    const float now = world.time().time;
    // A while into a fight, not at once: the gun does most of the work.
    if (nextGrenadeAt < 0) nextGrenadeAt = now + random.Range(15.0f, 40.0f);
    if (backToFirstAt >= 0 && now >= backToFirstAt) {
        backToFirstAt = -1;
        TapSlot(controls.weapon1Button.get());
        return;
    }
    // A grenade is worth it at a middle distance; closer the gun is quicker.
    if (now < nextGrenadeAt || distance < 8 || distance > 20) return;
    nextGrenadeAt = now + random.Range(20.0f, 40.0f);
    // The grenade slot shows a name while the bot still carries one.
    const std::size_t slot = 3;
    if (slot >= controls.weaponTxts.size() || !controls.weaponTxts[slot] || controls.weaponTxts[slot]->text.empty())
        return;
    TapSlot(controls.weapon4Button.get());
    backToFirstAt = now + 4;
}

bool Bot::ThinkOfDance(MobileControls& controls, bool opponentInSight) {
    const float now = world.time().time;
    if (nextDanceAt < 0) nextDanceAt = now + danceRandom.Range(60.0f, 150.0f);
    // An opponent ends it (the move stick cancels the emote), and the next waits until nobody was seen for a while.
    if (opponentInSight) {
        danceUntil = -1;
        lastOpponentAt = now;
        return false;
    }
    if (danceUntil >= 0) {
        if (now < danceUntil) return true;
        danceUntil = -1;
    }
    if (now < nextDanceAt || now - lastOpponentAt < 5) return false;
    nextDanceAt = now + danceRandom.Range(90.0f, 180.0f);
    TapSlot(controls.danceButton.get());
    danceUntil = now + 2.6f;
    return true;
}

void Bot::TapSlot(MobileGameButton* button) {
    if (!button || !button->gameObject().activeInHierarchy() || slotPressed) return;
    world.input().BeginTouch(SLOT_FINGER, {1500, 100});
    engine::EventSystem::Current().Down(button->gameObject(), {1500, 100});
    slotPressed = button;
}

void Bot::LiftSlotFinger() {
    if (!slotPressed) return;
    engine::EventSystem::Current().Up(slotPressed->gameObject(), {1500, 100});
    world.input().EndTouch(SLOT_FINGER);
    slotPressed = nullptr;
}

void Bot::Release() {
    if (!moving) return;
    world.input().EndTouch(MOVE_FINGER);
    if (!lookLifted) world.input().EndTouch(LOOK_FINGER);
    lookLifted = false;
    if (shooting) world.input().EndTouch(SHOOT_FINGER);
    if (slotPressed) world.input().EndTouch(SLOT_FINGER);
    slotPressed = nullptr;
    moving = shooting = false;
}

} // namespace zarn
