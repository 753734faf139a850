#include "app/Bot.h"


#include "combat/Shooter.h"
#include "combat/Weapon.h"
#include "combat/WorldGrenade.h"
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
#include "modes/BuyMenuCanvas.h"
#include "modes/GameEndedPanel.h"
#include "modes/SearchAndDestroyManager.h"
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
#include <array>
#include <cmath>
#include <utility>

namespace zarn {

namespace {

constexpr int kGrenadeSlot = 3;
constexpr int kBombSlot = 2;
constexpr const char* kBombName = "C4";
constexpr int kLighterArmour = 10; // the extras page's first entry
// How near a site's middle the bot goes before planting: well inside the site.
constexpr float kSiteReach = 2.5f;
// Above the line to the target a grenade is thrown at: about its farthest throw.
constexpr float kLobDegrees = 35;

// The weapon name a slot of the controls shows; empty for an empty slot.
std::string SlotName(const MobileControls& controls, std::size_t slot) {
    return slot < controls.weaponTxts.size() && controls.weaponTxts[slot] ? controls.weaponTxts[slot]->text
                                                                           : std::string();
}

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
        ThinkOfBuying();
        Think();
    });
}

Bot::~Bot() { world.RemoveHook(hook); }

std::vector<std::string> Bot::TakePurchases() { return std::exchange(purchases, {}); }

void Bot::ThinkOfBuying() {
    BuyMenuCanvas* menu = world.FindObjectOfType<BuyMenuCanvas>();
    if (!menu || !menu->gameObject().activeInHierarchy()) return;
    const int before = SearchAndDestroyManager::Money();
    const BuyMenuItem* rifle = nullptr;
    for (const BuyMenuItem& item : menu->rifleBuys)
        if (item.weapon && item.price >= 0 && item.price <= before && (!rifle || item.price > rifle->price)) rifle = &item;
    std::string what;
    if (rifle) {
        what = rifle->weapon->name;
        menu->BuyWeapon(0, *rifle);
    } else if (!menu->extraBuys.empty() && menu->extraBuys[0].price >= 0 && menu->extraBuys[0].price <= before) {
        what = "armour";
        menu->BuyArmor(kLighterArmour, menu->extraBuys[0].price);
    }
    if (SearchAndDestroyManager::Money() < before) purchases.push_back(what);
    menu->ForceClose();
}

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
    fighting = Aim(*player, *controls);
    if (!fighting) Steer(player->transform().position());
    ThinkOfPlant(*player, *controls);
    const float now = world.time().time;
    if (fighting && now >= nextStrafeAt) {
        // Side to side in a fight: running on while turning only circles round a foe doing the same.
        strafe = random.value() < 0.5f ? -90.0f : 90.0f;
        nextStrafeAt = now + random.Range(0.4f, 1.2f);
    }
    // Mostly forward, drifting a little to the sides.
    engine::Vector2 push = fighting ? engine::Vector2{strafe, 15} : engine::Vector2{random.Range(-30.0f, 30.0f), 110};
    if (ThinkOfDance(*controls, fighting) || planting) push = {0, 0};
    input.MoveTouch(MOVE_FINGER, stickAt + push);
    ui.Drag(stick, stickAt + push);
    if (lookLifted) {
        // Down again in the middle, a frame after it lifted: a touch cannot end and begin in one frame.
        lookAt = {1400, 500};
        input.BeginTouch(LOOK_FINGER, lookAt);
        lookLifted = false;
        return;
    }
    lookAt.x += turnSpeed;
    lookAt.y += raiseSpeed;
    if (lookAt.x < 1000 || lookAt.x > 1800 || lookAt.y < 150 || lookAt.y > 850) {
        // At the edge of its reach the finger lifts.
        input.EndTouch(LOOK_FINGER);
        lookLifted = true;
        return;
    }
    input.MoveTouch(LOOK_FINGER, lookAt);
}

void Bot::ThinkOfPlant(engine::GameObject& player, MobileControls& controls) {
    planting = false;
    if (fighting || SlotName(controls, kBombSlot) != kBombName) return;
    Shooter* shooter = player.GetComponent<Shooter>();
    engine::Camera* eye = shooter ? shooter->cam.get() : nullptr;
    if (!eye) return;
    const engine::Vector3 at = player.transform().position();
    const engine::GameObject* site = nullptr;
    float nearest = 0;
    for (const char* name : {"BombSiteA", "BombSiteB"}) {
        const engine::GameObject* found = world.Find(name);
        if (!found) continue;
        const float distance = engine::Vector3::Distance(at, found->transform().position());
        if (site && distance >= nearest) continue;
        site = found;
        nearest = distance;
    }
    if (!site) return;
    const engine::Vector3 to = site->transform().position() - at;
    if (std::sqrt(to.x * to.x + to.z * to.z) < kSiteReach) {
        planting = true;
        return;
    }
    const engine::Vector3 ahead = eye->transform().forward();
    const float turn = engine::Mathf::DeltaAngle(std::atan2(ahead.x, ahead.z) * engine::Mathf::Rad2Deg,
                                                 std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg);
    turnSpeed = std::clamp(turn * 0.5f, -10.0f, 10.0f);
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
    // Where the view really points, the kick included: the crosshair sits there.
    engine::Vector3 from = eye->transform().position();
    engine::Vector3 ahead = eye->transform().forward();
    // Degrees to turn right to face a point, level with the ground.
    auto turnTo = [&](engine::Vector3 point) {
        engine::Vector3 to = point - from;
        return engine::Mathf::DeltaAngle(std::atan2(ahead.x, ahead.z) * engine::Mathf::Rad2Deg,
                                         std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg);
    };
    const float pitch = std::asin(std::clamp(ahead.y, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
    // Degrees to look up to a point.
    auto raiseTo = [&](engine::Vector3 point) {
        engine::Vector3 to = point - from;
        return std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * engine::Mathf::Rad2Deg - pitch;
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
    LiftSlotFinger();
    float error = 0;
    float distance = 0;
    bool onTarget = false;
    if (target) {
        // A rocket goes at the feet: the floor beside a dodging foe still catches the blast.
        const bool rocket = Shooter::currentLocalWeaponIndex() == 0 && SlotName(controls, 0) == "RPG";
        const engine::Vector3 body = target->transform().position() + engine::Vector3{0, rocket ? 0.3f : 1.4f, 0};
        error = turnTo(body);
        // A grenade goes up in an arc, to land past its own blast.
        const bool lobbing = Shooter::currentLocalWeaponIndex() == kGrenadeSlot;
        const float rise = raiseTo(body) + (lobbing ? kLobDegrees : 0);
        distance = engine::Vector3::Distance(from, body);
        turnSpeed = std::clamp(error * 0.5f, -10.0f, 10.0f);
        raiseSpeed = std::clamp(rise * 0.5f, -10.0f, 10.0f);
        // Within the body's width as seen from here, and its height.
        const float width = std::clamp(std::atan2(0.5f, distance) * engine::Mathf::Rad2Deg, 1.5f, 4.0f);
        onTarget = std::abs(error) < width && std::abs(rise) < 2 * width;
    } else {
        // Between fights the view comes back level.
        raiseSpeed = std::clamp(-pitch * 0.2f, -3.0f, 3.0f);
    }
    ChooseSlot(controls, target != nullptr, distance);
    Trigger(*shooter, target != nullptr, error, onTarget);
    return target != nullptr;
}

void Bot::Trigger(Shooter& shooter, bool seen, float error, bool onTarget) {
    const float now = world.time().time;
    const Weapon* held = shooter.currentLocalWeapon.get();
    bool press = onTarget;
    if (held && held->shootOnRelease) {
        // It fires as the finger lifts: down while lining up, which brings the
        // scope in, and up once the scope has settled on the target.
        constexpr float settle = 0.4f; // longer than a scope takes to come in
        if (!shooting) press = seen && std::abs(error) < 10 && now >= nextPressAt;
        else if (!seen && Shooter::currentLocalWeaponIndex() == kGrenadeSlot) press = now - pressedAt < 3;
        else press = seen && !(onTarget && now - pressedAt >= settle) && now - pressedAt < 3;
    }
    // The bomb is planted by holding the trigger until it is down.
    if (planting) press = Shooter::currentLocalWeaponIndex() == kBombSlot;
    engine::EventSystem& ui = engine::EventSystem::Current();
    if (touching && press != shooting) {
        PlayerInput* input = shooter.GetComponent<PlayerInput>();
        MobileControls* controls = input ? input->currentMobileControls.get() : nullptr;
        if (!controls || !controls->shootButton) return;
        engine::GameObject& button = controls->shootButton->gameObject();
        if (press) {
            world.input().BeginTouch(SHOOT_FINGER, {1700, 300});
            ui.Down(button, {1700, 300});
            pressedAt = now;
        } else {
            ui.Up(button, {1700, 300});
            world.input().EndTouch(SHOOT_FINGER);
            if (held && held->shootOnRelease) {
                nextPressAt = now + (held->fireRate > 0 ? 1 / held->fireRate : 1);
                // A grenade let go is thrown: the gun comes back.
                if (Shooter::currentLocalWeaponIndex() == kGrenadeSlot) grenadeUntil = -1;
            }
        }
        shooting = press;
    }
}

void Bot::ChooseSlot(MobileControls& controls, bool seen, float distance) {
    const float now = world.time().time;
    auto slotName = [&](std::size_t slot) { return SlotName(controls, slot); };
    if (seen) {
        // A while into a fight, not at once: the gun does most of the work.
        if (nextGrenadeAt < 0) nextGrenadeAt = now + random.Range(15.0f, 40.0f);
        // A grenade is worth it at a middle distance; closer the gun is quicker.
        if (grenadeUntil < 0 && now >= nextGrenadeAt && distance >= WorldGrenade::kBlastRadius + 1 &&
            distance <= WorldGrenade::kBlastRadius + 8 && !slotName(kGrenadeSlot).empty()) {
            nextGrenadeAt = now + random.Range(20.0f, 40.0f);
            grenadeUntil = now + 4;
        }
    }
    // A foe lost from sight is no throw: the gun comes back while the finger still holds the pin.
    const bool holdingGrenade = shooting && Shooter::currentLocalWeaponIndex() == kGrenadeSlot;
    if (grenadeUntil >= 0 && (now >= grenadeUntil || slotName(kGrenadeSlot).empty() || (holdingGrenade && !seen)))
        grenadeUntil = -1;
    int wanted = 0;
    if (planting) wanted = kBombSlot;
    else if (grenadeUntil >= 0) wanted = kGrenadeSlot;
    // A rocket at arm's length takes its shooter along.
    else if (seen && distance < 9 && slotName(0) == "RPG" && !slotName(1).empty()) wanted = 1;
    else if (Shooter::currentLocalWeaponIndex() == 1 && slotName(0) == "RPG" && seen && distance < 12) wanted = 1;
    if (Shooter::currentLocalWeaponIndex() == wanted || now < nextSlotTapAt || (shooting && !holdingGrenade)) return;
    static constexpr std::array<engine::Ref<MobileGameButton> MobileControls::*, 4> kButtons{
        &MobileControls::weapon1Button, &MobileControls::weapon2Button, &MobileControls::weapon3Button,
        &MobileControls::weapon4Button};
    TapSlot((controls.*kButtons[static_cast<std::size_t>(wanted)]).get());
    nextSlotTapAt = now + 0.5f;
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
