#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "services/realtime/Backend.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeCallbacks.h"
#include "services/realtime/RealtimeClient.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Every allocation of the program, so the dispatch path can show it makes none.
std::size_t allocations = 0;

} // namespace

// Not inlined: GCC would see malloc() and free() meet new and delete and warn of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace services::realtime;
using Clock = std::chrono::steady_clock;

// Measures the rooms service's part of each frame: hooks placed around the
// client's own Dispatch hook time it, and the callbacks count what it delivered.
struct Probe {
    Clock::time_point started;
    Clock::duration serviceTime{};
    std::size_t allocationsAtStart = 0;
    std::size_t serviceAllocations = 0;
    std::size_t messages = 0;
    // Between two callbacks of one dispatch lies exactly the work of one message.
    bool haveMark = false;
    std::size_t mark = 0;
    std::size_t betweenAllocations = 0;
    std::size_t betweenPairs = 0;

    void Begin() {
        haveMark = false;
        allocationsAtStart = allocations;
        started = Clock::now();
    }
    void End() {
        serviceTime += Clock::now() - started;
        serviceAllocations += allocations - allocationsAtStart;
    }
    void Delivered() {
        ++messages;
        if (haveMark) {
            betweenAllocations += allocations - mark;
            ++betweenPairs;
        }
        haveMark = true;
        mark = allocations;
    }
} probe;

class MessageCounter : public RealtimeCallbacks {
public:
    void OnRoomPropertiesUpdate(const Hashtable&) override { probe.Delivered(); }
    void OnPlayerPropertiesUpdate(Player&, const Hashtable&) override { probe.Delivered(); }
};

// Rooms of 8 clients each on one backend, every client hooked to the probe.
struct Rooms {
    static constexpr int kPerRoom = 8;
    static constexpr float kFrame = 1.0f / 60;

    Backend backend;
    std::vector<std::unique_ptr<engine::World>> worlds;
    std::vector<RealtimeClient*> clients;
    std::vector<std::unique_ptr<MessageCounter>> counters;

    // False when the clients did not all get into their rooms.
    bool Fill(int rooms, const RoomOptions& options, const engine::TemplateRegistry::Builder& peerTemplate) {
        for (int i = 0; i < rooms * kPerRoom; ++i) {
            engine::World& world = *worlds.emplace_back(std::make_unique<engine::World>());
            world.Statics<engine::TemplateRegistry>().Register("Peer", peerTemplate);
            world.AddHook(engine::World::Phase::Dispatch, [] { probe.Begin(); });
            RealtimeClient& client = backend.Attach(world);
            world.AddHook(engine::World::Phase::Dispatch, [] { probe.End(); });
            client.AddCallbackTarget(*counters.emplace_back(std::make_unique<MessageCounter>()));
            client.ConnectUsingSettings("eu", "1.0");
            clients.push_back(&client);
        }
        bool ready = RunUntilAll(ClientState::ConnectedToMasterServer, 1);
        for (int r = 0; ready && r < rooms; ++r) clients[r * kPerRoom]->CreateRoom("room-" + std::to_string(r), options);
        ready = ready && RunUntilAll(ClientState::Joined, kPerRoom);
        for (std::size_t i = 0; ready && i < clients.size(); ++i)
            if (i % kPerRoom != 0) clients[i]->JoinRoom("room-" + std::to_string(i / kPerRoom));
        return ready && RunUntilAll(ClientState::Joined, 1);
    }

    void StepAll() {
        for (auto& world : worlds) world->Step(kFrame);
    }

    bool RunUntilAll(ClientState wanted, std::size_t step) {
        for (int frame = 0; frame < 30; ++frame) {
            bool done = true;
            for (std::size_t i = 0; i < clients.size(); i += step) done = done && clients[i]->State() == wanted;
            if (done) return true;
            StepAll();
        }
        return false;
    }
};

void Report(benchmark::State& state, const char* rateName) {
    auto messages = static_cast<double>(probe.messages);
    state.SetItemsProcessed(static_cast<int64_t>(probe.messages));
    state.counters[rateName] = benchmark::Counter(messages, benchmark::Counter::kIsRate);
    state.counters["service_ns/msg"] =
        std::chrono::duration<double, std::nano>(probe.serviceTime).count() / std::max(1.0, messages);
    state.counters["service_allocs/msg"] = static_cast<double>(probe.serviceAllocations) / std::max(1.0, messages);
    state.counters["dispatch_allocs/msg"] =
        static_cast<double>(probe.betweenAllocations) / std::max<double>(1, static_cast<double>(probe.betweenPairs));
}

// One backend, rooms of 8 clients each; every frame each client changes one
// property (half their own player's, half the room's) and every change is echoed
// to the 8 clients of its room.
void RoomsExchangingProperties(benchmark::State& state) {
    Rooms rooms;
    RoomOptions options;
    options.maxPlayers = Rooms::kPerRoom;
    options.customRoomProperties = {{"score", 0}};
    if (!rooms.Fill(static_cast<int>(state.range(0)), options, [](engine::GameObject&) {})) {
        state.SkipWithError("the clients did not all get into their rooms");
        return;
    }
    int frame = 0;
    auto exchange = [&] {
        ++frame;
        for (std::size_t i = 0; i < rooms.clients.size(); ++i) {
            if (i % 2 == 0) rooms.clients[i]->LocalPlayer()->SetCustomProperties({{"hp", frame}});
            else rooms.clients[i]->CurrentRoom()->SetCustomProperties({{"score", frame}});
        }
        rooms.StepAll();
    };
    // Warm up: the first change of a key adds it to every view, and the queues grow to size.
    exchange();
    exchange();
    probe = {};

    for (auto _ : state) exchange();
    Report(state, "msgs/s");
}
BENCHMARK(RoomsExchangingProperties)->Arg(200)->Unit(benchmark::kMillisecond);

// Counts every "Tick" call that reaches a copy of a peer's object.
class TickCounter : public engine::MonoBehaviour {
public:
    void Awake() override {
        GetComponent<NetworkView>()->RegisterRpc("Tick", [](const Value::Array&, const RpcInfo&) { probe.Delivered(); });
    }
};

// Rooms of 8 clients, each with its networked object; every frame each client
// sends one remote call to the others of its room (7 deliveries per call).
void RoomsSendingRemoteCalls(benchmark::State& state) {
    Rooms rooms;
    RoomOptions options;
    options.maxPlayers = Rooms::kPerRoom;
    if (!rooms.Fill(static_cast<int>(state.range(0)), options,
                    [](engine::GameObject& root) { root.AddComponent<TickCounter>(); })) {
        state.SkipWithError("the clients did not all get into their rooms");
        return;
    }
    std::vector<NetworkView*> views;
    for (RealtimeClient* client : rooms.clients)
        views.push_back(client->Instantiate("Peer", {}, engine::Quaternion::identity())->GetComponent<NetworkView>());
    int frame = 0;
    auto exchange = [&] {
        ++frame;
        for (NetworkView* view : views) view->RPC("Tick", RpcTarget::Others, frame);
        rooms.StepAll();
    };
    for (int i = 0; i < 3; ++i) exchange(); // every copy made, the queues grown to size
    probe = {};

    for (auto _ : state) exchange();
    Report(state, "calls/s");
}
BENCHMARK(RoomsSendingRemoteCalls)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
