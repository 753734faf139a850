#pragma once

#include "engine/Event.h"
#include "services/realtime/Team.h"
#include "services/realtime/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace services::realtime {

class Player;
class RealtimeClient;

/*
  The teams of the room, as one client sees them. A player's team is its own
  player property under kTeamKey (the team code, a byte), so every client
  builds the same member lists from the same properties, in actor order.
  Rule: the local player's team changes only when the service echoes the
  write; a join, switch or leave is a conditional write on the team the
  player had, so two writes raced from one client cannot both land.
  The joined and left events run at dispatch, after the properties callback
  that carried the change.
*/
class PlayerTeams {
public:
    static constexpr const char* kTeamKey = "_team";

    explicit PlayerTeams(RealtimeClient& client) : client(&client) {}
    PlayerTeams(const PlayerTeams&) = delete;
    PlayerTeams& operator=(const PlayerTeams&) = delete;

    // The team list; a code not on it counts as no team.
    void SetAvailableTeams(std::vector<Team> teams) { available = std::move(teams); }
    const std::vector<Team>& AvailableTeams() const { return available; }
    std::optional<Team> TryGetTeamByName(const std::string& name) const;
    std::optional<Team> TryGetTeamByCode(std::uint8_t code) const;

    // Absent while the player has no team (or one not on the list).
    std::optional<Team> TeamOf(const Player& player) const;
    std::optional<Team> LocalTeam() const;
    // False, leaving `members` empty, when there is no such team or no room.
    bool TryGetTeamMembers(std::uint8_t code, std::vector<Player*>& members) const;
    bool TryGetTeamMembers(const std::string& name, std::vector<Player*>& members) const;

    // The local player's team. Join needs no team yet, switch another one, leave
    // any; each answers whether the write was sent.
    bool JoinTeam(const Team& team);
    bool SwitchTeam(const Team& team);
    bool LeaveCurrentTeam();

    engine::Event<Player&, const Team&>& PlayerJoinedTeam() { return joined; }
    engine::Event<Player&, const Team&>& PlayerLeftTeam() { return left; }

private:
    friend class RealtimeClient;

    // Called by the client around applying a player's changed properties.
    std::optional<Team> Before(const Player& player, const Hashtable& changes) const;
    void After(Player& player, const Hashtable& changes, const std::optional<Team>& before);
    bool Write(const Value& code, const std::optional<Team>& expected);
    bool Known(const Team& team) const { return TryGetTeamByName(team.name) == team; }

    RealtimeClient* client;
    std::vector<Team> available;
    engine::Event<Player&, const Team&> joined;
    engine::Event<Player&, const Team&> left;
};

} // namespace services::realtime
