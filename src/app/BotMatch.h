#pragma once

#include "app/Bot.h"
#include "app/Client.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace services::realtime {
class Backend;
}

namespace zarn {

/*
  The player's client and bot clients on one rooms service, stepped together
  frame by frame as fast as the machine goes, playing the whole loop a player
  sees: the menu, Play, the match to the end of its clock, the results and the
  vote, the next map in the same room, and back to the menu. The player's own
  fingers are a bot too; every step is a tap on the UI and the printout reads
  what the screens show.
*/
class BotMatch {
public:
    struct Settings {
        std::string mode = "Free For All"; // the mode everyone quick-plays
        int bots = 3;
        int matchSeconds = 0; // 0: each mode's own length
        int matches = 2;      // played back to back in the room before leaving
        std::uint32_t seed = 1;
    };

    BotMatch(Client& player, services::realtime::Backend& rooms, const Settings& settings);
    ~BotMatch();
    BotMatch(const BotMatch&) = delete;
    BotMatch& operator=(const BotMatch&) = delete;

    // Steps every client until `done` (asked in the player's world) or `seconds` of game time; whether it got done.
    bool StepUntil(float seconds, const std::function<bool()>& done);

    // Plays the loop from the menu; false, with the reason printed, when a step never came.
    bool Run(std::ostream& out);

    // Stored progress of the player's client: rating, games played and ZP.
    static std::string Progress();
    // Saves what the run changed and prints it after `label` as stored, or why it is not.
    void PrintStoredProgress(std::ostream& out, const std::string& label = "stored progress: ");
    // The player's level from the scene's curve, the experience within it and the ZP.
    static std::string Level();
    // How fast the loop ran: the game time played, the wall time it took and their ratio.
    static std::string Pace(double simulatedSeconds, double wallSeconds);

private:
    struct Seat {
        std::unique_ptr<Client> client;
        std::unique_ptr<Bot> brain;
    };

    // Opens the room browser from the menu, prints the rows of the connected region and closes it.
    bool Browse(std::ostream& out);
    bool QuickPlay(std::ostream& out);
    bool BotsJoin(std::ostream& out);
    bool PlayToTheEnd(int match, std::ostream& out);
    bool ShowResults(std::ostream& out);
    bool NextMap(std::ostream& out);
    bool Leave(std::ostream& out);
    // A match without a clock end is left like a player leaves one: pause, then Leave.
    bool LeaveUnended(int match, int seconds, std::ostream& out);
    bool BackInTheMenu(std::ostream& out);
    void UseMatchLength(engine::World& world);
    void PrintFeed(std::ostream& out);
    bool AllBotsPlaying();

    Client& player;
    Settings settings;
    std::unique_ptr<Bot> fingers; // the player's own hands
    std::vector<Seat> seats;
    std::string roomName;
    std::size_t feedFrom = 0;
    int ratingBefore = 0;
    int zpBefore = 0;
    bool leftUnended = false; // the last match had no end of its own and was left
};

} // namespace zarn
