#include "app/Bot.h"

#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Joystick.h"
#include "engine/World.h"
#include "player/MobileControls.h"
#include "player/PlayerInput.h"
#include "rooms/NetworkManager.h"

namespace zarn {

namespace {

MobileControls* Controls(engine::GameObject*& player) {
    if (!NetworkManager::TryGetMyPlayer(player)) return nullptr;
    PlayerInput* input = player->GetComponent<PlayerInput>();
    return input ? input->currentMobileControls.get() : nullptr;
}

} // namespace

Bot::Bot(engine::World& w, std::uint32_t seed) : world(w), random(seed) {
    hook = world.AddHook(engine::World::Phase::Input, [this] { Think(); });
}

Bot::~Bot() { world.RemoveHook(hook); }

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
    if (!moving) {
        stickAt = {200, 200};
        input.BeginTouch(MOVE_FINGER, stickAt);
        ui.Down(stick, stickAt);
        input.BeginTouch(LOOK_FINGER, lookAt);
        moving = true;
    }
    Steer(player->transform().position());
    // Mostly forward, drifting a little to the sides.
    engine::Vector2 push{random.Range(-30.0f, 30.0f), 110};
    input.MoveTouch(MOVE_FINGER, stickAt + push);
    ui.Drag(stick, stickAt + push);
    lookAt.x += turnSpeed;
    if (lookAt.x < 1000 || lookAt.x > 1800) {
        // At the edge of its reach the finger lifts and comes down again in the middle.
        input.EndTouch(LOOK_FINGER);
        lookAt.x = 1400;
        input.BeginTouch(LOOK_FINGER, lookAt);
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

void Bot::Release() {
    if (!moving) return;
    world.input().EndTouch(MOVE_FINGER);
    world.input().EndTouch(LOOK_FINGER);
    moving = false;
}

} // namespace zarn
