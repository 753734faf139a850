/*
 * Sets up multi-client tests by driving real game clients and bare rooms clients against one
 * in-process backend. Each client owns an engine world, and the game's statics follow whichever
 * world is current, so the helpers make the right one current before reading them. Time advances
 * through the shared harness, which steps the worlds together, so waiting means polling a
 * condition between frames. Room setup comes first, then joining, then waits for the match scene
 * and the spawned players.
 */
#include "support/GameClients.h"

#include "catalogue/RoomProperties.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "player/PlayerInput.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "shell/AlltimeUIManager.h"
#include "shell/NotificationContainer.h"

#include <algorithm>

namespace zarn::test {

using services::realtime::ClientState;
using services::realtime::Hashtable;
using services::realtime::RealtimeClient;

GameModePtr TestMode(int id, const std::string& name, int matchSeconds, std::vector<int> forcesMap,
                     bool excludedFromPubs) {
    auto mode = std::make_shared<GameMode>();
    mode->id = id;
    mode->name = name;
    mode->_maxPlayers = 8;
    mode->matchTimeInSeconds = matchSeconds;
    mode->forcesMap = std::move(forcesMap);
    mode->excludeFromPubs = excludedFromPubs;
    return mode;
}

NetworkManager& GamePlayer::Net() {
    World().MakeCurrent();
    return *NetworkManager::instance();
}

MapInfo& GamePlayer::Match() {
    World().MakeCurrent();
    return *MapInfo::instance();
}

double GamePlayer::StartTime() { return RoomProperties::GetDouble(RoomTable(), "startTime").value_or(-1); }

void GamePlayer::SetRoom(const Hashtable& properties) {
    World().MakeCurrent();
    ASSERT_TRUE(Rooms().CurrentRoom()->SetCustomProperties(properties));
}

engine::GameObject* GamePlayer::MyPlayer() {
    World().MakeCurrent();
    engine::GameObject* mine = nullptr;
    // The return value can be ignored because mine starts as null and null is the answer for a
    // client without a player.
    NetworkManager::TryGetMyPlayer(mine);
    return mine;
}

int GamePlayer::MyViewId() {
    engine::GameObject* mine = MyPlayer();
    auto* view = mine ? mine->GetComponent<services::realtime::NetworkView>() : nullptr;
    return view ? view->ViewID() : -1;
}

bool GamePlayer::Play() {
    bool canPlay = false;
    Net().PlayPressed(canPlay);
    return canPlay;
}

std::vector<std::string> GamePlayer::ShownErrors() {
    World().MakeCurrent();
    std::vector<std::string> shown;
    // Slots are filtered by active state, so text left in a hidden slot is not reported.
    for (auto& slot : AlltimeUIManager::instance()->errorNotifications)
        if (slot->gameObject().activeSelf()) shown.push_back(slot->messageTxt->text);
    return shown;
}

int GamePlayer::LogCount(const std::string& part) {
    const auto& entries = World().log().Entries();
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const engine::LogEntry& e) {
        return e.message.find(part) != std::string::npos;
    }));
}

GamePlayer& GameClientsFixture::Add(const std::string& name, std::vector<GameModePtr> modes, bool debugBuild) {
    Client::Options options;
    options.name = name;
    options.rooms = &backend;
    options.isDebugBuild = debugBuild;
    // Taken before the push below, so the first client gets seed 1, the second 2, and each run
    // repeats the same seeds.
    options.seed = static_cast<uint32_t>(players.size() + 1);
    auto player = std::make_unique<GamePlayer>();
    player->game = std::make_unique<Client>(options);
    harness.Add(player->World());
    // The vector holds pointers, so references returned by earlier calls stay valid when it grows.
    players.push_back(std::move(player));
    GamePlayer& p = *players.back();
    // EXPECT rather than ASSERT, since a fatal assertion returns void and this function must
    // return a reference.
    EXPECT_TRUE(FramesUntil([&] { return p.Rooms().State() == ClientState::ConnectedToMasterServer; }));
    p.Net().gameModes = std::move(modes);
    return p;
}

RealtimeClient& GameClientsFixture::Bare() {
    auto world = std::make_unique<engine::World>();
    RealtimeClient& client = backend.Attach(*world);
    world->MakeCurrent();
    EXPECT_TRUE(client.ConnectUsingSettings("us", world->application().version));
    harness.Add(*world);
    // The harness keeps only a raw pointer, so the fixture has to own the world for as long as
    // frames are stepped.
    bareWorlds.push_back(std::move(world));
    EXPECT_TRUE(FramesUntil([&] { return client.State() == ClientState::ConnectedToMasterServer; }));
    return client;
}

void GameClientsFixture::FillRoom(const std::string& name, int count, const Hashtable& properties, int maxPlayers,
                                  bool open) {
    services::realtime::RoomOptions options;
    options.maxPlayers = maxPlayers;
    options.customRoomProperties = properties;
    options.customRoomPropertiesForLobby = {"C0", "C1"};
    RealtimeClient& owner = Bare();
    ASSERT_TRUE(owner.CreateRoom(name, options, NetworkManager::staticSqlLobby()));
    ASSERT_TRUE(FramesUntil([&] { return owner.InRoom(); }));
    // Starts at 1 because the owner already occupies a place: a count of 8 makes seven joins, and
    // a count of 0 or 1 leaves the owner alone.
    for (int i = 1; i < count; ++i) {
        RealtimeClient& member = Bare();
        ASSERT_TRUE(member.JoinRoom(name));
        ASSERT_TRUE(FramesUntil([&] { return member.InRoom(); }));
    }
    // Closed only after the members are in, so the joins above meet an open room.
    if (!open) owner.CurrentRoom()->SetIsOpen(false);
    Frames(5);
}

bool GameClientsFixture::InMatch(GamePlayer& p) {
    return FramesUntil([&] {
        p.World().MakeCurrent();
        // The order matters: the room table is read only once InRoom holds, because RoomTable
        // dereferences the current room.
        return p.Rooms().InRoom() && p.Rooms().IsMessageQueueRunning() && MapInfo::instance() &&
               p.Scene() == AlltimeUIManager::SceneNameFromBuildIndex(
                                RoomProperties::GetInt(p.RoomTable(), "C1").value_or(-5));
    });
}

bool GameClientsFixture::InRoomNamed(GamePlayer& p, const std::string& name) {
    // Comparing names keeps a client still sitting in its previous room from passing. The 900
    // frames allow 15 seconds of game time, against 5 by default.
    return FramesUntil([&] { return p.Rooms().InRoom() && p.Room().Name() == name; }, 900);
}

std::string GameClientsFixture::OpenPartyWith(GamePlayer& leader, std::initializer_list<GamePlayer*> members) {
    leader.World().MakeCurrent();
    const std::string party = leader.Net().OpenParty("");
    if (!InRoomNamed(leader, party)) return "";
    for (GamePlayer* m : members) {
        m->World().MakeCurrent();
        m->Net().JoinParty(party);
        if (!InRoomNamed(*m, party)) return "";
    }
    return party;
}

void GameClientsFixture::PlayInto(GamePlayer& p, int mode) {
    p.Net().SetCurrentGameMode(mode);
    ASSERT_TRUE(p.Play());
    ASSERT_TRUE(InMatch(p));
    Frames(2);
}

void GameClientsFixture::HostAndJoin(std::initializer_list<GamePlayer*> clients, int mode, bool hidden) {
    // The list needs at least one client, as the first is dereferenced without a check.
    auto it = clients.begin();
    Hashtable hosted{{"C0", mode}, {"C1", 1}, {"C2", 600}};
    ASSERT_TRUE((*it)->Net().CreateCustom("arena", 8, hidden, &hosted));
    ASSERT_TRUE(InMatch(**it));
    for (++it; it != clients.end(); ++it) JoinArena(**it);
}

void GameClientsFixture::JoinArena(GamePlayer& p) {
    bool canPlay = false;
    p.Net().PlayCustomJoin("arena", canPlay);
    ASSERT_TRUE(InMatch(p));
}

void GameClientsFixture::PlayTogether(std::initializer_list<GamePlayer*> clients, bool seeEachOther) {
    HostAndJoin(clients);
    for (GamePlayer* p : clients) ASSERT_TRUE(FramesUntil([&] { return p->MyPlayer() != nullptr; }));
    // At the default frame length this is 210 frames for every world.
    Seconds(3.5f);
    if (!seeEachOther) return;
    // Covers ordered pairs including a client with itself, so two clients give four checks. The
    // view id is read in p's world first, then CopyOf switches to q's world for the lookup.
    for (GamePlayer* p : clients)
        for (GamePlayer* q : clients)
            ASSERT_TRUE(FramesUntil([&] { return q->CopyOf<services::realtime::NetworkView>(p->MyViewId()) != nullptr; }));
}

bool GameClientsFixture::Resume(GamePlayer& p) {
    return FramesUntil(
        [&] {
            p.World().MakeCurrent();
            engine::GameObject* player = p.MyPlayer();
            PlayerInput* input = player ? player->GetComponent<PlayerInput>() : nullptr;
            // Tested before any click, so a client that is already unpaused returns at once. The
            // click itself does not count as success; a later poll has to see the input unpaused,
            // and until then an active button is clicked again on each poll.
            if (input && !input->isPaused) return true;
            if (engine::GameObject* resume = p.World().Find("ResumeButton"); resume && resume->activeInHierarchy())
                engine::EventSystem::Current().Click(*resume, {960, 540});
            return false;
        },
        900);
}

} // namespace zarn::test
