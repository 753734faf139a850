/*
 * Times player movement by stepping one world in which 64 players share a single keyboard, and
 * times single rays against the same scene. Match builds the map, spawns the players and holds
 * down the walk key; Run then plays a fixed pattern of key presses, one world step at a time. Two
 * of the benchmarks differ only in whether the controllers are enabled, so the difference between
 * their figures is the cost of the movement code.
 */
#include "combat/Recoil.h"
#include "combat/Shooter.h"
#include "combat/Weapon.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/CapsuleCollider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Physics.h"
#include "engine/RaycastHit.h"
#include "engine/Rigidbody.h"
#include "engine/World.h"
#include "player/CrosshairReticle.h"
#include "player/CursorController.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "shell/PlatformDetector.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr float kStep = 0.02f; // one physics step per frame
constexpr int kPlayers = 64;
// At 0.02 s a step this is 200 seconds of simulated play.
constexpr int kSteps = 10000;

// A walled 120 x 120 floor with crates and pillars, some turned.
void BuildMap(engine::World& world, std::mt19937& rng) {
    auto box = [&](engine::Vector3 center, engine::Vector3 size, float yaw = 0) {
        engine::GameObject& obj = world.CreateGameObject("block");
        obj.transform().SetPosition(center);
        obj.transform().SetEulerAngles({0, yaw, 0});
        obj.AddComponent<engine::BoxCollider>().size = size;
    };
    // The floor's top face lies at y = 0. Each wall is 1 thick and centred at 60.5, so its inner
    // face meets the floor's edge at 60, and the length of 122 closes the corners.
    box({0, -0.5f, 0}, {120, 1, 120});
    box({0, 3, 60.5f}, {122, 6, 1});
    box({0, 3, -60.5f}, {122, 6, 1});
    box({60.5f, 3, 0}, {1, 6, 122});
    box({-60.5f, 3, 0}, {1, 6, 122});
    std::uniform_real_distribution<float> across(-55, 55), extent(0.5f, 4), turn(0, 360);
    for (int i = 0; i < 300; ++i) {
        float h = extent(rng);
        // Centring the box at h / 2 stands it on the floor. A turned box reaches at most about 2.8
        // from its centre, so with centres within 55 all crates stay inside the walls.
        box({across(rng), h / 2, across(rng)}, {extent(rng), h, extent(rng)}, i % 3 == 0 ? turn(rng) : 0);
    }
}

// The local player's object as its template wires it.
engine::GameObject& SpawnPlayer(engine::World& world, engine::Vector3 feet, float yaw) {
    // The objects and the references between their components are all set up before EndBatch; keep
    // new parts and links inside the pair.
    world.BeginBatch();
    auto& player = world.CreateGameObject("Player");
    player.transform().SetPosition(feet);
    player.transform().SetEulerAngles({0, yaw, 0});
    auto& body = player.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    body.freezeRotation = true;
    body.mass = 100;
    auto& capsule = player.AddComponent<engine::CapsuleCollider>();
    capsule.center = {0, 1, 0};
    auto& pivot = world.CreateGameObject("CameraParent");
    pivot.transform().SetParent(&player.transform(), false);
    // Set after parenting, so 1.7 is measured up from the player's feet. Recoil sits on this pivot
    // and the camera hangs below it.
    pivot.transform().SetLocalPosition({0, 1.7f, 0});
    auto& camera = world.CreateGameObject("Camera");
    camera.transform().SetParent(&pivot.transform(), false);
    auto& shooter = player.AddComponent<zarn::Shooter>();
    shooter.isMine = true;
    shooter.currentLocalWeapon = &world.CreateGameObject("Weapon").AddComponent<zarn::Weapon>();
    auto& input = player.AddComponent<zarn::PlayerInput>();
    input.isMine = true;
    auto& controller = player.AddComponent<zarn::PlayerController>();
    input.playerController = controller;
    input.shooter = shooter;
    controller.myCollider = capsule;
    controller.shooter = shooter;
    controller.recoil = &pivot.AddComponent<zarn::Recoil>();
    controller.crosshair = &world.CreateGameObject("Crosshair").AddComponent<zarn::CrosshairReticle>();
    controller.playerInput = input;
    controller.playerCameraParent = pivot.transform();
    controller.playerCamera = &camera.AddComponent<engine::Camera>();
    world.EndBatch();
    return player;
}

// A keyboard client on the full map with 64 walking, jumping players.
struct Match {
    engine::World world;
    std::vector<zarn::PlayerController*> controllers;

    explicit Match(bool controllersOn) {
        // The calls to flags() and LockCursor below name no world, so this one is made current
        // before them.
        world.MakeCurrent();
        world.time().fixedDeltaTime = kStep;
        zarn::PlatformDetector::flags().isMobile = false;
        zarn::CursorController::LockCursor(true);
        // The fixed seed drives both the map and the spawns, and controllersOn draws nothing from
        // it, so both kinds of match start from the same layout.
        std::mt19937 rng(11);
        BuildMap(world, rng);
        std::uniform_real_distribution<float> across(-50, 50), turn(0, 360);
        for (int i = 0; i < kPlayers; ++i) {
            // Crates are at most 4 high, so feet at 6 start clear of them.
            auto& player = SpawnPlayer(world, {across(rng), 6, across(rng)}, turn(rng));
            auto* controller = player.GetComponent<zarn::PlayerController>();
            controller->SetEnabled(controllersOn);
            controllers.push_back(controller);
        }
        // W is never released, so it stays held through every later Run.
        world.input().PressKey(engine::KeyCode::W);
        // The first frame runs here, outside the timed loops.
        world.Step(kStep);
    }

    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            // Hop now and then, and turn the strafe on and off.
            if (i % 97 == 0) world.input().PressKey(engine::KeyCode::Space);
            // Space is held for 10 steps in every 97, and D for 125 in every 250. The two periods
            // share no factor, so jumps keep falling at different points of the strafe.
            if (i % 97 == 10) world.input().ReleaseKey(engine::KeyCode::Space);
            if (i % 250 == 0) world.input().PressKey(engine::KeyCode::D);
            if (i % 250 == 125) world.input().ReleaseKey(engine::KeyCode::D);
            world.Step(kStep);
        }
    }
};

void Report(benchmark::State& state) {
    // The rate is inverted to give seconds per controller step. One iteration is 10,000 x 64 =
    // 640,000 controller steps, so a run of 6.4 s reports 10 microseconds.
    state.counters["per_controller_step"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSteps * kPlayers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 64 controllers on one map for 10,000 physics steps: the whole frame (input,
// controllers, physics and contacts), divided per controller step.
void SixtyFourControllersTenThousandSteps(benchmark::State& state) {
    Match match(true);
    for (auto _ : state) match.Run(kSteps);
    Report(state);
}
// Players stay where a run leaves them, so a second iteration would start from a different scene.
BENCHMARK(SixtyFourControllersTenThousandSteps)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same bodies with their controllers switched off: what the world costs
// without the movement model, to take away from the run above.
void SameMapControllersOff(benchmark::State& state) {
    Match match(false);
    for (auto _ : state) match.Run(kSteps);
    // Divides by the same 64 players although their controllers are off, so the two figures can be
    // subtracted directly.
    Report(state);
}
BENCHMARK(SameMapControllersOff)->Unit(benchmark::kMillisecond)->Iterations(1);

// One ray across the full map (map boxes and the 64 players), as aim assist
// and the dash cast them.
void RayAgainstTheFullMap(benchmark::State& state) {
    // Nothing steps the world inside the timed loop, so every ray meets the same still scene.
    Match match(true);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> across(-55, 55), unit(-1, 1);
    struct Ray {
        engine::Vector3 origin, direction;
    };
    std::vector<Ray> rays(1024);
    // Rays are drawn beforehand to keep the random generator out of the timing. Scaling the
    // vertical part by 0.2 keeps most of them shallow.
    for (Ray& r : rays) r = {{across(rng), 1.7f, across(rng)}, {unit(rng), unit(rng) * 0.2f, unit(rng)}};
    size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        // The mask wraps the index, 1024 going back to 0. It works because the ray count is a
        // power of two, so it must change with that count.
        const Ray& r = rays[next++ & 1023];
        engine::RaycastHit hit;
        hits += engine::Physics::Raycast(r.origin, r.direction, hit, 200) ? 1 : 0;
    }
    // Keeps hits in use, so the compiler cannot discard the count as unused.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(RayAgainstTheFullMap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
