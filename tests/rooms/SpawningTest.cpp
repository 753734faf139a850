/*
 * Runs several simulated clients side by side and checks how a player enters a room, which copies
 * the other clients get, where and with which weapons it spawns, and how it leaves. A test adds
 * clients through the fixture, brings them into one match and steps frames so that network
 * messages arrive before it reads the result. Static lookups such as NetworkView::Find() work on
 * the world made current, so MakeCurrent() has to come before code that acts for one client.
 */
#include "rooms/NetworkManager.h"

#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponClass.h"
#include "combat/Shooter.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Rigidbody.h"
#include "engine/Text.h"
#include "player/Health.h"
#include "player/PlayerController.h"
#include "player/Setup.h"
#include "player/SpectateCamera.h"
#include "rooms/MapInfo.h"
#include "rooms/TeamMember.h"
#include "shell/CameraFacingBillboard.h"
#include "services/realtime/NetworkView.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace zarn {
namespace {

using engine::Quaternion;
using engine::Vector3;
using services::realtime::NetworkView;
using test::GamePlayer;

// Every client gets this same list. Its ids are the ones the loadout test switches between, with 0
// also being the default of PlayTogether().
std::vector<GameModePtr> Modes() {
    return {test::TestMode(0, "Free For All", 600), test::TestMode(3, "Gun Game", 600),
            test::TestMode(10, "Trickshot", 300)};
}

struct SpawningFixture : test::GameClientsFixture {
    // Hides the base class's Add(), so each client here starts with the same modes.
    GamePlayer& Add(const std::string& name) { return GameClientsFixture::Add(name, Modes(), true); }

    // Ann hosts "arena" on Havana in `mode`; the others join it by name.
    void PlayTogether(std::initializer_list<GamePlayer*> clients, int mode = 0) {
        // The frames after the join give the spawns time to reach the other clients; a test that
        // counted copies at once could miss some.
        HostAndJoin(clients, mode);
        Frames(5);
    }

    // Leaves p's world current, so a caller that goes on with another client must switch back
    // itself.
    static std::vector<zarn::Setup*> Copies(GamePlayer& p) {
        p.World().MakeCurrent();
        return p.World().FindObjectsOfType<zarn::Setup>();
    }
    // Null while the client has no local object. A spectator camera counts as one too, not just a
    // player.
    static engine::GameObject* Mine(GamePlayer& p) { return p.MyPlayer(); }
};

TEST_F(SpawningFixture, BothPlayersSpawnAndEachSeesTheOtherAsARemoteCopy) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    // Set before the join because the value is packed into the spawn data; it comes back below as
    // data[3].
    ann.World().prefs().SetInt("hat", 4);
    PlayTogether({&ann, &ben});

    for (GamePlayer* p : {&ann, &ben}) {
        SCOPED_TRACE(p->World().name());
        engine::GameObject* mine = Mine(*p);
        ASSERT_NE(mine, nullptr);
        ASSERT_EQ(Copies(*p).size(), 2u);
        for (zarn::Setup* copy : Copies(*p)) {
            // Ownership is decided by comparing with the client's own object, not by reading
            // isMine, so that isMine is itself under test.
            bool own = &copy->gameObject() == mine;
            EXPECT_EQ(copy->isMine, own);
            EXPECT_EQ(copy->gameObject().layer(), own ? zarn::Setup::OWN_LAYER : zarn::Setup::OTHERS_LAYER);
            EXPECT_EQ(copy->GetComponent<engine::Rigidbody>() != nullptr, own) << "only the owner simulates";
            EXPECT_EQ(copy->GetComponent<PlayerController>()->enabled(), own);
            EXPECT_EQ(copy->myCamera.get() != nullptr, own) << "others' cameras are destroyed";
            if (!own) {
                // The expected name comes from the owner's actor number in p's own room, so a copy
                // labelled with the wrong player fails.
                int owner = copy->GetComponent<NetworkView>()->OwnerActorNr();
                // The menu names every signed-out player with a guest name.
                EXPECT_EQ(copy->nickNameTxt->text, p->Room().Players().at(owner).NickName());
                EXPECT_FALSE(copy->nickNameTxt->text.empty());
                EXPECT_EQ(copy->levelTxt->text, "1");
            }
        }
        EXPECT_FALSE(p->Match().defaultCamera->gameObject().activeSelf()) << "the player's own camera took over";
    }

    // Every copy of Ann's player carries the same spawn data.
    const auto& data = Mine(ann)->GetComponent<NetworkView>()->InstantiationData();
    ASSERT_EQ(data.size(), 5u);
    ann.World().MakeCurrent();
    EXPECT_EQ(data[0], services::realtime::Value(WeaponCarrier::currentClassIndex()));
    EXPECT_EQ(data[2], services::realtime::Value(1));
    EXPECT_EQ(data[3], services::realtime::Value(4));
    ASSERT_TRUE(data[4].Is<double>());
    // A view id is the same on all clients. It is read in Ann's world, and after the switch Find()
    // returns Ben's copy of her player, whose data must equal hers.
    int annsView = Mine(ann)->GetComponent<NetworkView>()->ViewID();
    ben.World().MakeCurrent();
    ASSERT_NE(NetworkView::Find(annsView), nullptr);
    EXPECT_EQ(NetworkView::Find(annsView)->InstantiationData(), data);
}

// The own copy's first-person camera is the main camera, so the other players'
// name tags face it.
TEST_F(SpawningFixture, TheOwnPlayersCameraIsTheMainCameraTheNameTagsFace) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    Frames(2);

    for (GamePlayer* p : {&ann, &ben}) {
        SCOPED_TRACE(p->World().name());
        p->World().MakeCurrent();
        zarn::Setup* own = Mine(*p)->GetComponent<zarn::Setup>();
        ASSERT_NE(own, nullptr);
        ASSERT_NE(own->myCamera.get(), nullptr);
        // Camera::main() answers for the current world, hence the MakeCurrent() at the top of the
        // loop.
        EXPECT_EQ(engine::Camera::main(), own->myCamera.get());
        for (auto* tag : p->World().FindObjectsOfType<CameraFacingBillboard>())
            EXPECT_EQ(tag->cam.get(), &own->myCamera->transform());
    }
}

// Asks for positions without spawning anyone, so Ann stays the one player on the map and annAt
// holds for the whole test.
TEST_F(SpawningFixture, SpawnPointsAreFarFromPlayersAndRestForThreeAndAHalfSeconds) {
    GamePlayer& ann = Add("ann");
    PlayTogether({&ann});
    Seconds(3.6f); // the point Ann spawned on rests again, and she stands on the floor
    NetworkManager& net = ann.Net();
    MapInfo& match = ann.Match();
    std::vector<Vector3> points;
    for (const auto& point : match.spawnPoints) points.push_back(point->position());
    ASSERT_GE(points.size(), 8u);
    // Only Ann is on the map: the point farthest from her wins.
    Vector3 annAt = Mine(ann)->transform().position();
    auto distance = [&](Vector3 p) { return Vector3::Distance(p, annAt); };
    // The largest distance is kept, not the point, because two points equally far away would both
    // be right answers.
    float farthest = 0;
    for (Vector3 p : points) farthest = std::max(farthest, distance(p));

    Quaternion rot;
    // Points are told apart by exact x and z, so the same point must come back with identical
    // values each time, and two points differing only in height would count as one.
    std::set<std::pair<float, float>> used;
    // One call per point and one frame per call. With 8 points, the first call must give the
    // farthest, and the next seven must each give a point not handed out before.
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vector3 chosen = net.GetSpawnPositionFarFromPlayers(rot, false);
        if (i == 0) {
            EXPECT_FLOAT_EQ(distance(chosen), farthest);
        }
        EXPECT_TRUE(used.insert({chosen.x, chosen.z}).second) << "a point used within 3.5 s is skipped";
        Frames(1);
    }
    Vector3 any = net.GetSpawnPositionFarFromPlayers(rot, false);
    EXPECT_TRUE(used.count({any.x, any.z})) << "all rested points taken: a random one";
    // 3.6 s outlasts the rest of every point, including the one the random pick has just taken, so
    // the farthest is free again.
    Seconds(3.6f);
    EXPECT_FLOAT_EQ(distance(net.GetSpawnPositionFarFromPlayers(rot, false)), farthest) << "rested again";
}

TEST_F(SpawningFixture, AnExplicitSpawnIsExactAndASecondSpawnChangesNothing) {
    GamePlayer& ann = Add("ann");
    PlayTogether({&ann});
    ann.World().MakeCurrent();
    // Current() is the client of the current world. The player from the join has to go first,
    // since a spawn changes nothing while one exists.
    services::realtime::RealtimeClient::Current().Destroy(*Mine(ann));
    Frames(2);
    ASSERT_EQ(Mine(ann), nullptr);

    NetworkManager& net = ann.Net();
    net.SpawnPlayer({3, 1, -2}, Quaternion::identity(), false);
    engine::GameObject* first = Mine(ann);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().position(), Vector3(3, 1, -2)) << "no jitter on an explicit point";
    net.SpawnPlayer();
    net.Respawn();
    Frames(2);
    // The same pointer shows that the player was kept, not replaced by a new one at another place.
    EXPECT_EQ(Mine(ann), first);
    EXPECT_EQ(Copies(ann).size(), 1u);
    // Two spawns were asked for but one message is expected, so SpawnPlayer() has to leave a
    // living player alone without logging it.
    EXPECT_EQ(ann.LogCount("myPlayer exist, but called Respawn()!"), 1);
}

// Each row destroys the player, sets mode and weapons, then respawns. Mode 3 must leave the 7 in
// place, while mode 10 turns the same start into 30, 2, 10.
TEST_F(SpawningFixture, RespawnSetsTheModesLoadoutButTheGunGameKeepsItsLadder) {
    GamePlayer& ann = Add("ann");
    struct Row {
        int mode;
        std::array<int, 5> before;
        std::array<int, 5> after;
    } rows[] = {
        {3, {7, -1, -1, -1, -1}, {7, -1, -1, -1, -1}},
        {10, {7, -1, -1, -1, -1}, {30, 2, 10, -1, -1}},
    };
    PlayTogether({&ann});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        ann.World().MakeCurrent();
        services::realtime::RealtimeClient::Current().Destroy(*Mine(ann));
        Frames(2);
        ann.World().MakeCurrent();
        // Mode and weapons must both be set before Respawn(), which picks the loadout from them.
        ann.Net().SetCurrentGameMode(row.mode);
        Shooter::selectedWeaponIndexes() = row.before;
        ann.Net().Respawn();
        EXPECT_EQ(Shooter::selectedWeaponIndexes(), row.after);
        EXPECT_NE(Mine(ann), nullptr);
    }
    // Any other mode plays the class's own weapons.
    ann.World().MakeCurrent();
    services::realtime::RealtimeClient::Current().Destroy(*Mine(ann));
    Frames(2);
    ann.Net().SetCurrentGameMode(0);
    ann.Net().Respawn();
    int classIndex = 0;
    WeaponClass* current = WeaponCarrier::instance()->GetCurrentClass(classIndex);
    ASSERT_NE(current, nullptr);
    // The list still holds the weapons of mode 10 from the last row, so Respawn() must replace
    // them. Comparing vectors also demands that the class supplies exactly five entries.
    std::vector<int> classWeapons = current->finalWeaponIndexes();
    EXPECT_EQ(std::vector<int>(Shooter::selectedWeaponIndexes().begin(), Shooter::selectedWeaponIndexes().end()),
              classWeapons);
}

TEST_F(SpawningFixture, ALateJoinerSeesThePlayersAlreadyThere) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    PlayTogether({&ann, &ben});
    Seconds(1);
    bool canPlay = false;
    // Joins by room name after the others have played for a second, so their spawns happened
    // before Cat was in the room.
    cat.Net().PlayCustomJoin("arena", canPlay);
    ASSERT_TRUE(InMatch(cat));
    Frames(5);
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        // Checked on all three clients: Cat must get the two earlier players, and they must get
        // hers, each with exactly one copy of its own.
        std::vector<zarn::Setup*> copies = Copies(*p);
        EXPECT_EQ(copies.size(), 3u) << p->World().name();
        EXPECT_EQ(std::count_if(copies.begin(), copies.end(), [](zarn::Setup* s) { return s->isMine; }), 1);
    }
}

TEST_F(SpawningFixture, ASpectatorWatchesFromASpawnPointAndIsTheLocalObject) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    ann.World().MakeCurrent();
    // Frees the place of the local object, which the spectator camera takes over below.
    ann.Rooms().Destroy(*Mine(ann));
    Frames(2);
    ann.Net().SpawnSpectateCamera();
    engine::GameObject* camera = Mine(ann);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetComponent<SpectateCamera>(), nullptr);
    std::vector<Vector3> points;
    for (const auto& point : ann.Match().spawnPoints) points.push_back(point->position());
    // Exact equality: the camera stands on a spawn point without any offset.
    EXPECT_NE(std::find(points.begin(), points.end(), camera->transform().position()), points.end());
    Frames(3);
    EXPECT_EQ(Copies(ben).size(), 1u) << "only Ben's player is left to see";
}

TEST_F(SpawningFixture, TheLocalPlayersHealthComesWithItsViewIdAndASpectatorHasNone) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    ann.World().MakeCurrent();
    int viewId = 0;
    Health* health = NetworkManager::GetMyPlayerHealth(viewId);
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(&health->gameObject(), Mine(ann)) << "not Ben's copy";
    EXPECT_EQ(viewId, Mine(ann)->GetComponent<NetworkView>()->ViewID());

    ann.Rooms().Destroy(*Mine(ann));
    Frames(2);
    ann.World().MakeCurrent();
    // Reset to 0 so that the -1 below must have been written by the call.
    viewId = 0;
    EXPECT_EQ(NetworkManager::GetMyPlayerHealth(viewId), nullptr);
    EXPECT_EQ(viewId, -1);

    // Second way to have no health: a local object exists, but it is a camera. The answer must be
    // the same as with no object.
    ann.Net().SpawnSpectateCamera();
    ASSERT_NE(Mine(ann), nullptr);
    viewId = 0;
    EXPECT_EQ(NetworkManager::GetMyPlayerHealth(viewId), nullptr) << "a networked object without health";
    EXPECT_EQ(viewId, -1);
}

TEST_F(SpawningFixture, TheEndOfAMatchStopsThePlayersOrTakesTheLocalOneOut) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    // Starts at 0 so that kNoTeam can only come from the call; mode 0 has no winning team.
    int team = 0;
    ann.Net().OnGameEnded(false, team);
    EXPECT_EQ(team, TeamMember::kNoTeam);
    // Covers Ann's copy of Ben as well as her own player.
    for (Shooter* shooter : ann.World().FindObjectsOfType<Shooter>()) EXPECT_FALSE(shooter->gameRunning);

    ben.Net().OnGameEnded(true, team);
    // The removal has to travel to Ann. Her own player is the one copy left, since her call with
    // false stopped it without removing it.
    Frames(3);
    EXPECT_EQ(Mine(ben), nullptr) << "the local death without a killer removes the player";
    EXPECT_EQ(Copies(ann).size(), 1u);
}

} // namespace
} // namespace zarn
