/*
 * Derives teams from a player property instead of storing members, so a lookup reads the
 * properties as they are now. Join, switch and leave check the local player's team and end in
 * Write, which sends a conditional change. When the change is dispatched, the client calls Before,
 * applies the properties and calls After, which raises the events.
 */
#include "services/realtime/PlayerTeams.h"

#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"

#include <algorithm>

namespace services::realtime {

std::optional<Team> PlayerTeams::TryGetTeamByName(const std::string& name) const {
    auto it = std::find_if(available.begin(), available.end(), [&name](const Team& t) { return t.name == name; });
    return it == available.end() ? std::nullopt : std::optional<Team>(*it);
}

std::optional<Team> PlayerTeams::TryGetTeamByCode(std::uint8_t code) const {
    auto it = std::find_if(available.begin(), available.end(), [code](const Team& t) { return t.code == code; });
    return it == available.end() ? std::nullopt : std::optional<Team>(*it);
}

// A missing key, a value that is not a byte and a code that is not on the list all give no team.
std::optional<Team> PlayerTeams::TeamOf(const Player& player) const {
    const Value* value = player.CustomProperties().Find(kTeamKey);
    const std::uint8_t* code = value ? value->If<std::uint8_t>() : nullptr;
    return code ? TryGetTeamByCode(*code) : std::nullopt;
}

std::optional<Team> PlayerTeams::LocalTeam() const {
    const Player* me = client->LocalPlayer();
    return me ? TeamOf(*me) : std::nullopt;
}

// The pointers are valid only while those players stay in the room, so the list should be built
// anew rather than kept.
bool PlayerTeams::TryGetTeamMembers(std::uint8_t code, std::vector<Player*>& members) const {
    members.clear();
    Room* room = client->CurrentRoom();
    if (!room || !TryGetTeamByCode(code)) return false;
    for (const auto& [actor, player] : room->Players()) {
        std::optional<Team> team = TeamOf(player);
        if (team && team->code == code) members.push_back(room->GetPlayer(actor));
    }
    return true;
}

bool PlayerTeams::TryGetTeamMembers(const std::string& name, std::vector<Player*>& members) const {
    std::optional<Team> team = TryGetTeamByName(name);
    if (!team) {
        members.clear();
        return false;
    }
    return TryGetTeamMembers(team->code, members);
}

// Known looks the team up by name and compares the result with the one given, so a team of a
// listed name that differs from the listed one is refused too.
bool PlayerTeams::JoinTeam(const Team& team) {
    if (!Known(team)) {
        client->Log(engine::LogLevel::Error, "Team '" + team.name + "' not joined: it is not on the team list");
        return false;
    }
    if (std::optional<Team> current = LocalTeam()) {
        client->Log(engine::LogLevel::Warning,
                    "Team '" + team.name + "' not joined: already on team '" + current->name + "', switch instead");
        return false;
    }
    return Write(Value(team.code), std::nullopt);
}

bool PlayerTeams::SwitchTeam(const Team& team) {
    std::optional<Team> current = LocalTeam();
    if (!Known(team) || !current || *current == team) {
        client->Log(engine::LogLevel::Warning, "Team not switched to '" + team.name + "'");
        return false;
    }
    // Going from code 1 to code 2 writes 2 on the condition that the property is still 1.
    return Write(Value(team.code), current);
}

// Writes a null code; without a current team nothing is sent and the answer is false.
bool PlayerTeams::LeaveCurrentTeam() {
    std::optional<Team> current = LocalTeam();
    return current && Write(Value(), current);
}

// The condition is never empty, so SendPlayerProperties does not apply the change locally ahead of
// the service's answer.
bool PlayerTeams::Write(const Value& code, const std::optional<Team>& expected) {
    Player* me = client->LocalPlayer();
    if (!me) return false;
    // Conditional, so the service echoes it to this client as well.
    Hashtable condition;
    condition.Set(kTeamKey, expected ? Value(expected->code) : Value());
    Hashtable change;
    change.Set(kTeamKey, code);
    return me->SetCustomProperties(change, condition);
}

// Must run before Player::Apply, which overwrites the old code. No team here can also mean that
// the key was not touched, which After tells apart by testing the key again.
std::optional<Team> PlayerTeams::Before(const Player& player, const Hashtable& changes) const {
    return changes.Contains(kTeamKey) ? TeamOf(player) : std::nullopt;
}

void PlayerTeams::After(Player& player, const Hashtable& changes, const std::optional<Team>& before) {
    if (!changes.Contains(kTeamKey)) return;
    std::optional<Team> now = TeamOf(player);
    if (now == before) return;
    // Left comes before joined: a switch from team 1 to team 2 raises left with 1, then joined
    // with 2.
    if (before) left.Invoke(player, *before);
    if (now) joined.Invoke(player, *now);
}

} // namespace services::realtime
