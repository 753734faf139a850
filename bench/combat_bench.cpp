#include "app/Client.h"
#include "catalogue/GameMode.h"
#include "catalogue/RoomProperties.h"
#include "combat/Shooter.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "player/Health.h"
#include "player/PlayerController.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/Backend.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/AlltimeUIManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace zarn;
using services::realtime::ClientState;
using services::realtime::Hashtable;
using services::realtime::NetworkView;
using services::realtime::RealtimeClient;
using services::realtime::RpcInfo;
using services::realtime::Value;
using Clock = std::chrono::steady_clock;

constexpr int kMaxClients = 16;
constexpr float kFrame = 1.0f / 60;
constexpr int kFramesPerRun = 60 * 60; // a minute of play
constexpr float kRingRadius = 6;

// What the owners' shots sent, counted on the owners' own copies.
struct ShotCount {
    long long shots = 0;
    long long hits = 0;
};

// Dying or dead: a down player neither fires nor is put back on its seat.
bool Down(const Health& h) { return h.localDied || h.globalDied || h.currentHealth <= 0; }

// One game client in the room and where it stands in the ring.
struct Seat {
    std::unique_ptr<Client> game;
    engine::Vector3 feet;
    float yaw = 0;
    int hookedView = -1; // the player whose shots are counted; a respawn brings a new one

    engine::World& World() { return game->world(); }
    RealtimeClient& Rooms() { return RealtimeClient::Of(World()); }
    NetworkManager& Net() {
        World().MakeCurrent();
        return *NetworkManager::instance();
    }
    Shooter* Mine() {
        World().MakeCurrent();
        engine::GameObject* mine = nullptr;
        if (!NetworkManager::TryGetMyPlayer(mine)) return nullptr;
        return mine->GetComponent<Shooter>();
    }
};

// Sixteen real game clients on one in-process rooms service, all in one Free
// For All match on the shipped map and player.
struct Arena {
    explicit Arena(int clients) : clientCount(clients) {}
    const int clientCount;
    services::realtime::Backend backend;
    std::vector<std::unique_ptr<Seat>> seats;
    ShotCount count;
    long long respawns = 0;
    Clock::duration shootTime{}; // inside the owners' Shoot calls: ray queries, own copy's damage, sending

    void StepAll(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            for (auto& seat : seats) seat->World().Step(kFrame);
    }
    template <class Done> bool FramesUntil(Done done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) StepAll();
        return done();
    }
    bool InMatch(Seat& s) {
        return FramesUntil([&] {
            s.World().MakeCurrent();
            RealtimeClient& rooms = s.Rooms();
            if (!rooms.InRoom() || !rooms.IsMessageQueueRunning() || !MapInfo::instance()) return false;
            int map = RoomProperties::GetInt(rooms.CurrentRoom()->CustomProperties(), "C1").value_or(-5);
            return s.World().scenes().GetActiveScene().name == AlltimeUIManager::SceneNameFromBuildIndex(map);
        });
    }

    // False when the room did not fill.
    bool Fill() {
        auto mode = std::make_shared<GameMode>();
        mode->id = GameMode::DEFAULT_ID;
        mode->name = "Free For All";
        mode->_maxPlayers = clientCount;
        mode->matchTimeInSeconds = 3600;
        for (int i = 0; i < clientCount; ++i) {
            Client::Options options;
            options.name = std::string("p").append(std::to_string(i));
            options.rooms = &backend;
            options.seed = static_cast<uint32_t>(i + 1);
            auto seat = std::make_unique<Seat>();
            seat->game = std::make_unique<Client>(options);
            seats.push_back(std::move(seat));
            Seat& s = *seats.back();
            if (!FramesUntil([&] { return s.Rooms().State() == ClientState::ConnectedToMasterServer; })) return false;
            s.Net().gameModes = {mode};
        }
        // A match long enough that no run outlives it.
        Hashtable hosted{{"C0", GameMode::DEFAULT_ID}, {"C1", 1}, {"C2", 3600}};
        if (!seats[0]->Net().CreateCustom("bench", clientCount, false, &hosted) || !InMatch(*seats[0])) return false;
        for (int i = 1; i < clientCount; ++i) {
            bool canPlay = false;
            seats[static_cast<size_t>(i)]->Net().PlayCustomJoin("bench", canPlay);
            if (!InMatch(*seats[static_cast<size_t>(i)])) return false;
            StepAll(5);
        }
        StepAll(static_cast<int>(4.5f / kFrame)); // past everyone's spawn protection

        // A ring around the host's spawn, everyone facing its centre, so each
        // shot crosses the ring into the player opposite.
        Shooter* host = seats[0]->Mine();
        if (!host) return false;
        engine::Vector3 centre = host->transform().position();
        for (int i = 0; i < clientCount; ++i) {
            float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / clientCount;
            Seat& s = *seats[static_cast<size_t>(i)];
            s.feet = {centre.x + kRingRadius * std::sin(angle), centre.y, centre.z + kRingRadius * std::cos(angle)};
            // Facing the centre: forward is +z at yaw 0.
            s.yaw = angle * 180 / std::numbers::pi_v<float> + 180;
        }
        KeepRingAndArms();
        StepAll(60); // every copy follows its owner into the ring
        return true;
    }

    // Puts every live player back on its seat with a loaded gun, and respawns
    // the dead, so the room stays full and every shot has a target.
    void KeepRingAndArms() {
        for (auto& seat : seats) {
            Seat& s = *seat;
            Shooter* mine = s.Mine();
            if (!mine) {
                s.Net().Respawn();
                ++respawns;
                mine = s.Mine();
                if (!mine) continue;
            }
            Health* health = mine->GetComponent<Health>();
            if (health && Down(*health)) continue;
            mine->transform().SetPosition(s.feet);
            mine->transform().SetEulerAngles({0, s.yaw, 0});
            NetworkView* view = mine->GetComponent<NetworkView>();
            if (view && view->ViewID() != s.hookedView) {
                s.hookedView = view->ViewID();
                view->RegisterRpc("RPCShoot", mine->gameObject(), [this](const Value::Array& a, const RpcInfo&) {
                    ++count.shots;
                    if (a.size() > 2 && a[2].AsInt() != -1) ++count.hits;
                });
            }
            const int slot = Shooter::currentLocalWeaponIndex();
            if (slot >= 0 && slot < static_cast<int>(mine->localWeaponAmmos.size())) {
                int& magazine = mine->localWeaponAmmos[static_cast<size_t>(slot)];
                if (magazine != -1 && magazine < 2) magazine = 30;
            }
        }
    }

    // One frame of the match: every live player fires once (when firing), then every client steps.
    void Frame(bool firing) {
        KeepRingAndArms();
        for (auto& seat : seats) {
            Shooter* mine = firing ? seat->Mine() : nullptr;
            if (!mine) continue;
            Health* health = mine->GetComponent<Health>();
            if (health && Down(*health)) continue;
            // Steady aim: the spread of sustained fire would send most shots past the ring.
            if (auto* controller = mine->GetComponent<PlayerController>()) controller->currentInstability = 0;
            Clock::time_point fired = Clock::now();
            mine->Shoot(1);
            shootTime += Clock::now() - fired;
        }
        StepAll();
    }
};

// 16 clients (or the number given) in one room, every one firing every frame for a minute of play:
// the cost of a shot resolved (ray queries, the remote call, the damage applied
// on every copy) and of one client's frame. Argument 0 is the same ring holding
// fire, the frame cost the shots come on top of.
void SixteenClientsFiringEveryFrame(benchmark::State& state) {
    const bool firing = state.range(0) != 0;
    const int clients = state.range(1) > 0 ? static_cast<int>(state.range(1)) : kMaxClients;
    Arena arena(clients);
    if (!arena.Fill()) {
        state.SkipWithError("the sixteen clients did not all get into the match");
        return;
    }
    arena.count = {};
    arena.respawns = 0;
    arena.shootTime = {};
    Clock::duration elapsed{};
    long long frames = 0;
    for (auto _ : state) {
        Clock::time_point started = Clock::now();
        for (int f = 0; f < kFramesPerRun; ++f) arena.Frame(firing);
        elapsed += Clock::now() - started;
        frames += kFramesPerRun;
    }
    const double ns = std::chrono::duration<double, std::nano>(elapsed).count();
    const auto shots = static_cast<double>(arena.count.shots);
    state.SetItemsProcessed(arena.count.shots);
    state.counters["shots"] = shots;
    state.counters["hits"] = static_cast<double>(arena.count.hits);
    state.counters["respawns"] = static_cast<double>(arena.respawns);
    state.counters["shots/s"] = benchmark::Counter(shots, benchmark::Counter::kIsRate);
    state.counters["ns/shot"] = shots > 0 ? ns / shots : 0;
    state.counters["shoot_call_ns/shot"] =
        shots > 0 ? std::chrono::duration<double, std::nano>(arena.shootTime).count() / shots : 0;
    state.counters["ns/frame/client"] = frames > 0 ? ns / (static_cast<double>(frames) * clients) : 0;
}

BENCHMARK(SixteenClientsFiringEveryFrame)
    ->ArgNames({"firing", "clients"})
    ->Args({1, kMaxClients})
    ->Args({0, kMaxClients})
    ->Args({1, kMaxClients / 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
