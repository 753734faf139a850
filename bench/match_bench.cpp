/*
 * Builds rooms, cloud and web services on the stack, hands pointers to them to one Client, and
 * lets BotMatch drive that client through a match. The services are declared before the client, so
 * they outlive it. The loop's own output is collected in a string and printed only after the clock
 * has stopped. The exit status is 0 when the loop completes and 1 otherwise.
 */
#include "app/BotMatch.h"
#include "app/Client.h"
#include "catalogue/GameMode.h"
#include "engine/World.h"
#include "rooms/NetworkManager.h"
#include "services/cloud/Backend.h"
#include "services/realtime/Backend.h"
#include "services/webapi/WebApiService.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

// The loop `zarn play` runs, in process: the player's client and seven bots
// quick-play one five-minute Team Deathmatch from the menu, see the results
// and go back to the menu. Prints the wall time it took; with --print, also
// what the loop printed, to compare two builds' runs.
int main(int argc, char** argv) {
    using namespace zarn;
    bool print = false;
    std::uint32_t seed = 1;
    // A --seed with nothing after it is ignored, as is an unknown argument. Text that is not a
    // number gives seed 0.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--print") print = true;
        else if (arg == "--seed" && i + 1 < argc) seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    }
    constexpr float kFrame = 1.0f / 60.0f;
    // Starts before the services and the client exist, so the reported time includes their set-up.
    const auto started = std::chrono::steady_clock::now();

    services::realtime::Backend rooms;
    services::cloud::Backend cloud(services::cloud::BackendSettings{});
    services::webapi::WebApiService::Settings apiSettings;
    apiSettings.accountOf = [&cloud](const std::string& token) { return cloud.SessionUid(token); };
    services::webapi::WebApiService webApi(apiSettings);
    Client::Options options;
    options.name = "zarn";
    options.rooms = &rooms;
    options.webApi = &webApi;
    options.cloud = &cloud;
    options.seed = seed;
    Client client(options);
    engine::World& w = client.world();
    w.Step(kFrame);
    NetworkManager* network = NetworkManager::instance();
    if (!network || !network->SetCurrentGameMode("Team Deathmatch")) {
        std::cerr << "match_bench: no Team Deathmatch\n";
        return 1;
    }
    BotMatch::Settings loop;
    loop.mode = NetworkManager::currentGameMode()->name;
    // Seven bots and the player's client make the 8 that the summary below spells out as text, so
    // change both together.
    loop.bots = 7;
    loop.matchSeconds = 300;
    loop.matches = 1;
    loop.seed = seed;
    std::ostringstream out;
    bool played = false;
    {
        // The connection is tested again in case the wait ended without one; Run is then skipped
        // and played stays false. The block destroys match before the clock is read.
        BotMatch match(client, rooms, loop);
        match.StepUntil(5, [] { return NetworkManager::IsConnected(); });
        played = NetworkManager::IsConnected() && match.Run(out);
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
    if (print) std::cout << out.str();
    std::cout << "match_bench: 8 clients, one " << loop.matchSeconds << " s match, seed " << seed << ": "
              << BotMatch::Pace(w.time().unscaledTime, wall.count()) << (played ? "" : " (the loop stopped early)")
              << "\n";
    w.Quit();
    return played ? 0 : 1;
}
