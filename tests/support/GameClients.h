#pragma once

#include "app/Client.h"
#include "catalogue/GameMode.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/Backend.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace zarn {
class MapInfo;
}

namespace zarn::test {

// A mode with a player limit of 8.
GameModePtr TestMode(int id, const std::string& name, int matchSeconds, std::vector<int> forcesMap = {},
                     bool excludedFromPubs = false);

// One real game client, started into its menu on the fixture's rooms service.
struct GamePlayer {
    std::unique_ptr<Client> game;

    engine::World& World() { return game->world(); }
    // The client's connection, with its world made current for statics.
    NetworkManager& Net();
    services::realtime::RealtimeClient& Rooms() { return services::realtime::RealtimeClient::Of(World()); }
    const services::realtime::Room& Room() { return *Rooms().CurrentRoom(); }
    const services::realtime::Hashtable& RoomTable() { return Room().CustomProperties(); }
    std::string Scene() { return World().scenes().GetActiveScene().name; }
    double Now() { return Rooms().Time(); }
    // The match scene's controller, with the world made current.
    MapInfo& Match();
    double StartTime(); // the room's "startTime"; -1 without one
    void SetRoom(const services::realtime::Hashtable& properties);
    // This client's own networked object, with the world made current; null without one.
    engine::GameObject* MyPlayer();
    // Its view id; -1 without one.
    int MyViewId();
    // The `T` of the networked object `viewId` as this client holds it, with the
    // world made current; null once it is gone.
    template <class T> T* CopyOf(int viewId) {
        World().MakeCurrent();
        services::realtime::NetworkView* view = services::realtime::NetworkView::Find(viewId);
        return view ? view->GetComponent<T>() : nullptr;
    }
    // Quick play; whether it was sent.
    bool Play();
    // The error notifications the overlay shows now.
    std::vector<std::string> ShownErrors();
    int LogCount(const std::string& part);
};

// Several game clients and bare rooms clients on one in-process rooms service,
// stepped together frame by frame.
struct GameClientsFixture : ::testing::Test {
    services::realtime::Backend backend;
    std::vector<std::unique_ptr<GamePlayer>> players;
    std::vector<std::unique_ptr<engine::World>> bareWorlds;
    Harness harness;

    // Connected to the master server, playing `modes`.
    GamePlayer& Add(const std::string& name, std::vector<GameModePtr> modes, bool debugBuild = false);
    // A bare rooms client on the game's region and version, to fill rooms with.
    services::realtime::RealtimeClient& Bare();
    // A room of `count` bare players in the game's SQL lobby, listing "C0" and "C1".
    void FillRoom(const std::string& name, int count, const services::realtime::Hashtable& properties,
                  int maxPlayers = 8, bool open = true);

    void Frames(int n) { harness.StepFrames(n); }
    void Seconds(float s) { harness.RunFor(s); }
    template <class Done> bool FramesUntil(Done done, int frames = 300) {
        for (int i = 0; i < frames && !done(); ++i) Frames(1);
        return done();
    }
    // In the room, its map scene started and the room's messages flowing again.
    bool InMatch(GamePlayer& p);
    bool InRoomNamed(GamePlayer& p, const std::string& name);
    // `leader` opens a party and the members join it; the party's name, or "" when someone did not get in.
    std::string OpenPartyWith(GamePlayer& leader, std::initializer_list<GamePlayer*> members);
    // Quick play of `mode` until the match has started.
    void PlayInto(GamePlayer& p, int mode);
    // The first client hosts "arena" on map 1 for 600 s in `mode` (listed in the
    // lobby unless hidden); the others join it by name. Each is in the match after.
    void HostAndJoin(std::initializer_list<GamePlayer*> clients, int mode = 0, bool hidden = false);
    void JoinArena(GamePlayer& p);
    // HostAndJoin, then each client has its player past the spawn protection
    // and, with `seeEachOther`, holds a copy of every other client's player.
    void PlayTogether(std::initializer_list<GamePlayer*> clients, bool seeEachOther = true);
    // Past the match's pause menu, as the player clicks Resume; whether it got there.
    bool Resume(GamePlayer& p);
};

} // namespace zarn::test
