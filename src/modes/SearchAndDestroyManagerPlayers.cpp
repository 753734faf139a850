/*
 * Keeps the round consistent as players die, join, leave and spawn. The master client picks a new
 * bomb holder and announces it by event; OnEvent checks that event on each receiving client and
 * stores the holder, and the holder's own client hands the bomb to its shooter. Deaths are also
 * tested for a wiped-out side, which ends the round, and an empty scene after a departure starts a
 * new one. Spawn places are worked out locally from sorted actor numbers, so clients need not
 * negotiate them.
 */
#include "modes/SearchAndDestroyManager.h"

#include "combat/Shooter.h"
#include "data/PlayerDataStore.h"
#include "engine/Format.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "rooms/TeamSelectPanel.h"
#include "player/SpectateCamera.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/DebugNew.h"

#include <algorithm>

namespace zarn {

namespace {

using services::realtime::NetworkView;
using services::realtime::Player;
using services::realtime::RealtimeClient;
using services::realtime::Value;
using State = SearchAndDestroyManager::GameState;

// Icons are recounted twice after someone enters: soon, and again at 6 s for a player object that
// appears late.
constexpr float kAliveIconsSoon = 0.5f;
constexpr float kAliveIconsLater = 6.0f;
// The leaver's objects may outlast the callback, so the scene is examined only after this pause.
constexpr float kEmptySceneCheckAfterLeave = 2.5f;
// Largest offset from the spawn point, in each direction along x and z.
constexpr float kSpawnScatter = 2.0f;

// Used for log text only, so states outside a running round can share one name.
const char* StateName(State s) {
    switch (s) {
    case State::BuyPhase: return "BuyPhase";
    case State::ActionPhase: return "ActionPhase";
    case State::BombPlanted: return "BombPlanted";
    default: return "Other";
    }
}

// Excludes waiting, the round-end pause and game over, where an empty side means nothing.
bool RoundIsBeingPlayed(State s) { return s == State::BuyPhase || s == State::ActionPhase || s == State::BombPlanted; }

// Alive: the player object is there. Other networked objects (a spectator camera) do not count.
bool HasPlayerObject(RealtimeClient& client, int actor) {
    for (const auto& view : client.Views())
        if (view && view->OwnerActorNr() == actor && view->GetComponent<Shooter>()) return true;
    return false;
}

} // namespace

// Picks a random member of the T side who has a player object, or returns -1 if there is none. The
// exception is needed because a dying or leaving player may still be listed with a live object.
int SearchAndDestroyManager::RandomLivingTerrorist(int except) {
    RealtimeClient& client = RealtimeClient::Of(world());
    std::vector<Player*> members;
    std::vector<int> candidates;
    if (client.Teams().TryGetTeamMembers(TeamMember::TEAM_T, members))
        for (Player* member : members)
            if (member && member->ActorNumber() != except && HasPlayerObject(client, member->ActorNumber()))
                candidates.push_back(member->ActorNumber());
    if (candidates.empty()) return -1;
    // Relies on the integer Range leaving out its upper bound: three candidates give an index from
    // 0 to 2. The empty case has already returned.
    return candidates[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(candidates.size())))];
}

// ---- Deaths ----

void SearchAndDestroyManager::OnPlayerDied(NetworkView* view) {
    if (!view) return;
    RealtimeClient& client = RealtimeClient::Of(world());
    const int dead = view->OwnerActorNr();
    // Only the master passes the bomb on, so a death seen by several clients produces one event
    // and not several.
    if (client.IsMasterClient() && dead == currentBombHolder && client.Teams().TryGetTeamByName(TeamMember::TEAM_T)) {
        const int next = RandomLivingTerrorist(dead);
        // The result may be -1 when no other T player lives. It is sent all the same, and OnEvent
        // accepts it as "nobody holds the bomb".
        client.RaiseEvent(setBombEventCode, Value::Array{next}, {services::realtime::ReceiverGroup::All});
    }

    // A wipe means something only while a round is being played.
    if (RoundIsBeingPlayed(currentGameState) && !matchOver) {
        // An owner or team that can't be found skips the wipe test, but the icons below are still
        // refreshed.
        Player* owner = view->Owner();
        std::optional<services::realtime::Team> team = owner ? client.Teams().TeamOf(*owner) : std::nullopt;
        if (team) {
            bool survivors = false;
            // Hidden objects count: a player is hidden for a moment while being teleported.
            for (TeamMember* member : world().FindObjectsOfType<TeamMember>(true)) {
                auto* theirs = member->GetComponent<NetworkView>();
                // The dead player's object still exists at this point, so it is ruled out by actor
                // number. Without that test the last player of a side would count as a survivor.
                if (member->thisTeamCode == team->code && theirs && theirs->OwnerActorNr() != dead) survivors = true;
            }
            const std::string nickname = PlayerDataStore::RemoveTagsNew(owner->NickName());
            // Before the plant, losing all players decides the round for either side, and the
            // opposite side wins.
            if (!survivors && currentGameState != State::BombPlanted) {
                Value::Array winner{std::string(team->name == TeamMember::TEAM_T ? TeamMember::TEAM_CT : TeamMember::TEAM_T)};
                SetGameState("OnPlayerDied, currently in " + std::string(StateName(currentGameState)) + ", the player '" +
                                 nickname + "' has NO teamates alive.",
                             State::RoundEnd, &winner);
            } else if (!survivors && team->name.find(TeamMember::TEAM_CT) != std::string::npos) {
                // With the bomb planted, a wiped-out T side does not end the round, because the
                // bomb can still go off. Only the loss of the CT side settles it here.
                Value::Array winner{std::string(TeamMember::TEAM_T)};
                SetGameState("OnPlayerDied, currently in BombPlanted phase, the player '" + nickname +
                                 "' has NO teamates alive AND is from the CT team.",
                             State::RoundEnd, &winner);
            }
        }
    }
    // Both rows are recounted, leaving out the dead player, whose object is still in the scene.
    UpdateAlivePlayerImages(-1, -1, dead);
}

// ---- Arrivals, departures and the bomb holder ----

void SearchAndDestroyManager::OnPlayerEnteredRoom(Player&) {
    Invoke("AliveIconsAfterEnter", kAliveIconsSoon, [this] { UpdateAlivePlayerImages(-1, -1); });
    Invoke("AliveIconsAfterEnterAgain", kAliveIconsLater, [this] { UpdateAlivePlayerImages(-1, -1); });
}

// The master replaces a leaving bomb carrier, then everyone refreshes the icons and the master
// looks for an empty scene.
void SearchAndDestroyManager::OnPlayerLeftRoom(Player& player) {
    RealtimeClient& client = RealtimeClient::Of(world());
    const int left = player.ActorNumber();
    // A bomb that already exists as a world object is not being carried, so nothing needs handing
    // over. The phase test leaves out the time after the plant.
    if (client.IsMasterClient() && left == currentBombHolder && !currentWorldBomb &&
        (currentGameState == State::BuyPhase || currentGameState == State::ActionPhase)) {
        // The leaver may still be listed for this callback: the bomb goes to a member who is still playing.
        const int next = RandomLivingTerrorist(left);
        // Unlike a death, a departure without a successor sends nothing, and currentBombHolder
        // keeps the leaver's number.
        if (next != -1) client.RaiseEvent(setBombEventCode, Value::Array{next}, {services::realtime::ReceiverGroup::All});
    }
    Invoke("AliveIconsAfterLeave", kAliveIconsSoon, [this] { UpdateAlivePlayerImages(-1, -1); });
    if (client.IsMasterClient()) Invoke("EmptySceneCheck", kEmptySceneCheckAfterLeave, [this] { OnlyAlivePlayerLeftCheck(); });
}

// Starts a new round when no team member object is left, which would otherwise leave the round
// without anyone to finish it. The master test is repeated here because the role can change during
// the delay.
void SearchAndDestroyManager::OnlyAlivePlayerLeftCheck() {
    RealtimeClient& client = RealtimeClient::Of(world());
    // In the round-end pause the next round is coming anyway; before the first one nobody has to be alive.
    if (!client.IsMasterClient() || !RoundIsBeingPlayed(currentGameState) || matchOver) return;
    // Hidden objects are included, so a player hidden during a teleport does not make the scene
    // look empty.
    if (!world().FindObjectsOfType<TeamMember>(true).empty()) return;
    StartRound("OnlyAlivePlayerLeft", ONLY_ALIVE_PLAYER_LEFT_MONEY);
}

// Applies a bomb holder announcement after checking the sender, the content type and the actor, in
// that order. A refused event is logged and changes nothing.
void SearchAndDestroyManager::OnEvent(const services::realtime::EventData& event) {
    if (event.code != setBombEventCode) return;
    RealtimeClient& client = RealtimeClient::Of(world());
    services::realtime::Room* room = client.CurrentRoom();
    // Only the master names the holder.
    if (!room || event.sender != room->MasterClientId()) {
        DebugNew::LogError(engine::Format("refused bomb holder event from actor {0}, who is not the master", {event.sender}));
        return;
    }
    const Value::Array* content = event.content.If<Value::Array>();
    // The type test has to come before AsInt, since the content arrives from another client.
    if (!content || content->empty() || !(*content)[0].Is<int>()) {
        DebugNew::LogError("refused bomb holder event: its content is not [int]");
        return;
    }
    const int holder = (*content)[0].AsInt();
    // -1 passes without a lookup because it stands for no holder.
    if (holder != -1 && !room->GetPlayer(holder)) {
        DebugNew::LogError(engine::Format("refused bomb holder event: actor {0} is not in the room", {holder}));
        return;
    }
    // Every client that accepts the event stores the holder; the block below acts only on the
    // client of the named player.
    currentBombHolder = holder;
    Player* me = client.LocalPlayer();
    if (me && holder == me->ActorNumber()) {
        engine::GameObject* mine = nullptr;
        // If that player has no object yet, just the stored number changes.
        if (NetworkManager::TryGetMyPlayer(mine) && mine)
            if (auto* shooter = mine->GetComponent<Shooter>()) shooter->SetBomb(true, false);
    }
}

// ---- Spawn points ----

engine::Transform* SearchAndDestroyManager::GetSpawnPoint(int teamCode, bool justSwitchedTeams) {
    // Returns the local player's point, or null without a team, member list, MapInfo or any
    // points. It is more than a query: it also destroys the client's own spectator cameras.
    RealtimeClient& client = RealtimeClient::Of(world());
    services::realtime::PlayerTeams& teams = client.Teams();
    // kNoTeam means "use my current team"; other values are looked up as team codes.
    std::optional<services::realtime::Team> team =
        teamCode == TeamMember::kNoTeam ? teams.LocalTeam() : teams.TryGetTeamByCode(static_cast<std::uint8_t>(teamCode));
    if (!team) return nullptr;
    std::vector<Player*> members;
    if (!teams.TryGetTeamMembers(team->code, members)) return nullptr;
    for (SpectateCamera* camera : world().FindObjectsOfType<SpectateCamera>(true))
        if (auto* view = camera->GetComponent<NetworkView>(); view && view->IsMine()) client.Destroy(*view);
    // The spawn list holds the T points first and the CT points after them.
    const int offset = team->name == TeamMember::TEAM_T ? 0 : SPAWNS_PER_SIDE;
    // After a switch the player's rank is taken from the other side's member list, while the
    // offset still follows the requested team. If that list can't be had, the own list stays in
    // use.
    if (justSwitchedTeams) {
        std::vector<Player*> other;
        if (teams.TryGetTeamMembers(team->name == TeamMember::TEAM_T ? TeamMember::TEAM_CT : TeamMember::TEAM_T, other))
            members = other;
    }
    std::vector<int> actors;
    for (Player* member : members)
        if (member) actors.push_back(member->ActorNumber());
    // Sorting gives clients with the same member list the same order, so each player finds a
    // distinct rank without any messages. Among actors 3, 7 and 9, player 7 gets index 1; with
    // four points a side that is slot 1 for T and slot 5 for CT.
    std::sort(actors.begin(), actors.end());
    Player* me = client.LocalPlayer();
    const auto at = me ? std::find(actors.begin(), actors.end(), me->ActorNumber()) : actors.end();
    // A player not found in the list takes the side's first point.
    int index = at == actors.end() ? 0 : static_cast<int>(at - actors.begin());
    // A fifth player of a side shares the side's points instead of taking the other side's.
    index %= SPAWNS_PER_SIDE;
    MapInfo* match = MapInfo::instance();
    if (!match) return nullptr;
    const std::size_t slot = static_cast<std::size_t>(index + offset);
    // A map with too few points falls back to its first one.
    if (slot >= match->spawnPoints.size()) return match->spawnPoints.empty() ? nullptr : match->spawnPoints.front().get();
    return match->spawnPoints[slot].get();
}

// Places the local player for a round: an existing object is moved, otherwise one is spawned, and
// then the shooter is told that the round has begun. Without a spawn point nothing happens.
void SearchAndDestroyManager::TeleportMyPlayerToSpawnPoint(int planterId, int myKnownTeam, bool justSwitchedTeams) {
    engine::Transform* point = GetSpawnPoint(myKnownTeam, justSwitchedTeams);
    if (!point) return;
    RealtimeClient& client = RealtimeClient::Of(world());
    std::optional<services::realtime::Team> mine = client.Teams().LocalTeam();
    // A given team must match the one the service reports. On a mismatch, or with no team at all,
    // the player sits this round out.
    if (!mine || (myKnownTeam != TeamMember::kNoTeam && myKnownTeam != mine->code)) {
        ShowNotification("You will spawn next round.", engine::Color::red());
        TeamSelectPanel* panel = nullptr;
        // With no panel to choose a side from, the player is put into CT.
        if (!TeamSelectPanel::TryGet(panel)) {
            for (int i = 0; i < 10; ++i) engine::Debug::LogError("No team, no teamselectPanel.");
            if (auto ct = client.Teams().TryGetTeamByCode(TeamMember::CT_CODE)) client.Teams().JoinTeam(*ct);
        }
        return;
    }
    engine::Random& random = world().random();
    // Scatter keeps players who share a point from landing on exactly the same spot. Height and
    // rotation stay those of the point.
    const float dx = random.Range(-kSpawnScatter, kSpawnScatter);
    const float dz = random.Range(-kSpawnScatter, kSpawnScatter);
    const engine::Vector3 position = point->position() + engine::Vector3{dx, 0, dz};
    const engine::Quaternion rotation = point->rotation();
    engine::GameObject* me = nullptr;
    if (NetworkManager::TryGetMyPlayer(me) && me) {
        if (auto* shooter = me->GetComponent<Shooter>()) shooter->TeleportTo(position, rotation);
    } else if (NetworkManager* network = NetworkManager::instance()) {
        network->SpawnPlayer(position, rotation, justSwitchedTeams);
        // SpawnPlayer's outcome is read back through TryGetMyPlayer, so a spawn that produced no
        // object ends here.
        if (!NetworkManager::TryGetMyPlayer(me) || !me) return;
    } else {
        return;
    }
    // An empty weapon list is passed as null, so the shooter can tell "nothing chosen" from a
    // selection.
    if (auto* shooter = me->GetComponent<Shooter>())
        shooter->NewVozaDaruziRoundStarted(lastSelectedWeapons.empty() ? nullptr : &lastSelectedWeapons, planterId,
                                           myKnownTeam);
}

} // namespace zarn

