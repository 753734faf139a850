/*
 * Keeps a player's marker in step with the owner's team. Start and Update drive the lookup in
 * thisTeam, which caches the first answer and calls UpdateState to apply it. The local player's
 * marker also refreshes the other markers, since their look depends on the local team. Kills are
 * added to the team's score in the room's shared properties.
 */
#include "rooms/TeamMember.h"

#include "catalogue/RoomProperties.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "modes/SearchAndDestroyManager.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/AlltimeUIManager.h"
#include "shell/CameraFacingBillboard.h"

namespace zarn {

namespace {

using services::realtime::NetworkView;
using services::realtime::RealtimeClient;
using services::realtime::Team;

// The scene a room's "C1" names when it has none: the scene table reads it "Custom Map".
constexpr int NO_MAP_BUILD_INDEX = 200;

} // namespace

std::vector<Team> TeamMember::RoomTeams() {
    return {Team{TEAM_CT, static_cast<std::uint8_t>(CT_CODE)}, Team{TEAM_T, static_cast<std::uint8_t>(T_CODE)}};
}

// The key numbers do not follow the team codes: "t" has code 2 but scores under the team 1 key,
// and "ct" has code 1 but scores under the team 2 key.
std::string TeamMember::ScoreKey(const std::string& teamName) {
    if (teamName == TEAM_T) return MapInfo::TEAM_1_TOTAL_SCORE_KEY;
    if (teamName == TEAM_CT) return MapInfo::TEAM_2_TOTAL_SCORE_KEY;
    return "ERROR";
}

bool TeamMember::IsOwnersClient() const {
    const NetworkView* view = GetComponent<NetworkView>();
    return view && view->IsMine();
}

// Not the plain opposite of IsOwnersClient: both are false without a network view, and a view with
// no owner is no one's copy either.
bool TeamMember::IsOthersCopy() const {
    const NetworkView* view = GetComponent<NetworkView>();
    return view && view->Owner() && !view->IsMine();
}

std::optional<Team> TeamMember::thisTeam() {
    if (thisTeamCache) return thisTeamCache;
    const NetworkView* view = GetComponent<NetworkView>();
    const services::realtime::Player* owner = view ? view->Owner() : nullptr;
    if (!owner) return std::nullopt;
    std::optional<Team> team = RealtimeClient::Of(world()).Teams().TeamOf(*owner);
    if (!team) return std::nullopt;
    // The cache must be filled before UpdateState runs, because UpdateState calls thisTeam again.
    // With an empty cache the two would call each other without end.
    thisTeamCache = team;
    thisTeamCode = team->code;
    UpdateState(true);
    return thisTeamCache;
}

void TeamMember::Start() { UpdateState(true); }

// Repeats the lookup each frame while the team is unknown, as it can arrive after Start.
void TeamMember::Update() {
    if (!thisTeamCache) thisTeam();
}

// Only the cache is dropped. thisTeamCode keeps its value, so HasTeam stays true for a team found
// earlier.
void TeamMember::OnDisable() { thisTeamCache.reset(); }

void TeamMember::ShowMatchInfo() {
    const GameModePtr mode = NetworkManager::currentGameMode();
    if (!matchInfoTxt || !mode) return;
    const services::realtime::Room* room = RealtimeClient::Of(world()).CurrentRoom();
    int map = NO_MAP_BUILD_INDEX;
    if (room)
        map = RoomProperties::GetInt(room->CustomProperties(), NetworkManager::MAP_KEY).value_or(NO_MAP_BUILD_INDEX);
    matchInfoTxt->text = "Playing <color=white>" + mode->name + "</color> on <color=white>" +
                         AlltimeUIManager::SceneNameFromBuildIndex(map) + "</color>";
}

void TeamMember::UpdateState(bool updateOthers) {
    const bool mine = IsOwnersClient();
    if (mine) ShowMatchInfo();
    const GameModePtr mode = NetworkManager::currentGameMode();
    if (!mode || !mode->IsTeamMode()) {
        if (mine && teamsIcon) teamsIcon->gameObject().SetActive(false);
        // Switched off rather than removed: the player's other components keep their handle to it.
        SetEnabled(false);
        return;
    }
    // When this call is the one that finds the team, a nested UpdateState(true) has already run,
    // and the lines below apply the same team again.
    const std::optional<Team> team = thisTeam();
    if (nameTxt && team)
        nameTxt->color = team->name == TEAM_T    ? terroristWhiteColor
                         : team->name == TEAM_CT ? counterTerroristWhiteColor
                                                 : engine::Color::white();
    if (mine) {
        if (teamsIcon && team) teamsIcon->color = team->name == TEAM_T ? terroristColor : counterTerroristColor;
        // Passing false stops a refreshed marker from starting another round over all markers.
        if (updateOthers)
            for (TeamMember* other : world().FindObjectsOfType<TeamMember>())
                if (other != this) other->UpdateState(false);
        return;
    }
    if (!IsOthersCopy()) return;
    const std::optional<Team> local = RealtimeClient::Of(world()).Teams().LocalTeam();
    // Both teams must be known and their codes equal to count as teammates. Local code 2 with
    // owner code 2 colours the health images; 2 against 1, or either one unknown, takes the other
    // branch.
    if (local && team && local->code == team->code) {
        for (auto& image : hpImages)
            if (image) image->color = hpTeamMemeberColor;
    } else if (globalCanvas) {
        globalCanvas->gameObject().SetLayerRecursively(OPPONENT_DISPLAY_LAYER);
    }
}

void TeamMember::OnKilledOther() {
    const std::optional<Team> team = thisTeam();
    // Kills add nothing to the team score while a SearchAndDestroyManager exists.
    if (SearchAndDestroyManager::Instance() || !team) return;
    services::realtime::Room* room = RealtimeClient::Of(world()).CurrentRoom();
    if (!room) return;
    const std::string key = ScoreKey(team->name);
    const std::optional<int> score = RoomProperties::GetInt(room->CustomProperties(), key);
    // A stored score of 4 becomes 5; a score that is not there yet starts at 1.
    room->SetCustomProperties({{key, score ? *score + 1 : 1}});
}

void TeamMember::SetIsBeingSpectated(bool x) {
    if (globalCanvas) globalCanvas->isBeingSpectated = x;
}

} // namespace zarn
