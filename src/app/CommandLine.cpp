/*
 * Turns the program's arguments into a running client and an exit code. RunCommandLine parses the
 * options, opens the embedded services and builds one client on them, then hands it to Console or,
 * when no console command was given, to Play. Play chooses the mode, signs in if asked, lets a
 * BotMatch play the loop and reports what was shown and stored. Console feeds input lines to the
 * client one at a time. Time in the game moves only when a world is stepped, so waiting here means
 * stepping frames up to a limit.
 */
#include "app/CommandLine.h"

#include "app/BotMatch.h"
#include "app/Client.h"
#include "app/ShopVisit.h"
#include "data/CloudClient.h"
#include "data/PlayerDataStore.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "menus/ChatManager.h"
#include "player/Health.h"
#include "player/PlayerInput.h"
#include "rooms/NetworkManager.h"
#include "services/cloud/Backend.h"
#include "services/realtime/Backend.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "services/webapi/WebApiService.h"
#include "shell/AlltimeUIManager.h"
#include "shell/NotificationContainer.h"
#include "shell/Popup.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace zarn {

namespace {

// Game time per step, not a wait: 60 steps make one game second however quickly they run.
constexpr float kFrame = 1.0f / 60.0f;

// A variable that is set but empty counts as missing. With HOME=/home/me and no XDG_DATA_HOME the
// result is /home/me/.local/share/zarn; with neither, the empty result leaves preferences in
// memory.
std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (std::filesystem::path(xdg) / "zarn").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".local" / "share" / "zarn").string();
    return "";
}

const char* LevelName(engine::LogLevel level) {
    switch (level) {
    case engine::LogLevel::Warning: return "warning";
    case engine::LogLevel::Error: return "error";
    default: return "info";
    }
}

void PrintLog(const engine::LogBuffer& log, std::ostream& out) {
    out << "developer log:\n";
    if (log.Entries().empty()) out << "  (no lines)\n";
    for (auto& e : log.Entries()) out << "  " << LevelName(e.level) << ": " << e.message << "\n";
}

// What the overlay shows the player right now: open notifications and the dialog.
void PrintOverlay(const char* title, std::ostream& out) {
    AlltimeUIManager* overlay = AlltimeUIManager::instance();
    if (!overlay) return;
    out << title << " overlay:\n";
    bool any = false;
    for (auto& slot : overlay->errorNotifications) {
        // Being active in the hierarchy is what counts, so a slot under a hidden parent is passed
        // over too.
        if (!slot || !slot->gameObject().activeInHierarchy() || !slot->messageTxt) continue;
        out << "  notification: " << slot->messageTxt->text << "\n";
        any = true;
    }
    if (overlay->dialogPopup && overlay->dialogPopup->gameObject().activeInHierarchy() && overlay->dialogTxt) {
        out << "  dialog: " << overlay->dialogTxt->text << "\n";
        any = true;
    }
    if (!any) out << "  (nothing shown)\n";
}

// Signs the player in, making the account on first use; false, with the reason in err, when that fails.
bool SignIn(engine::World& w, const std::string& email, const std::string& password, std::ostream& out,
            std::ostream& err) {
    // Empty means no reply yet, which is different from a reply with empty text.
    std::optional<std::string> answer;
    auto await = [&] {
        // At most 600 frames of 1/60 s, so 10 game seconds for each request, ending early once the
        // callback has filled the answer.
        for (int i = 0; i < 600 && !answer; ++i) w.Step(kFrame);
    };
    CloudClient::EmailPasswordRegister(email, password, [&](const std::string& r) { answer = r; });
    await();
    // Registration is tried first, and its refusal is how an existing account is recognised. The
    // old reply has to be cleared before the login, or the second wait would end at once with the
    // registration's text.
    if (answer && answer->find("already in use") != std::string::npos) {
        answer.reset();
        CloudClient::EmailPasswordLogin(email, password, [&](const std::string& r) { answer = r; });
        await();
    }
    // An empty optional never equals SUCCESS, so a timeout lands here as well and is printed as
    // "no answer".
    if (answer != PlayerDataStore::SUCCESS) {
        err << "zarn: sign-in failed: " << answer.value_or("no answer") << "\n";
        return false;
    }
    out << "signed in as " << PlayerDataStore::currentUser().displayName << " (" << PlayerDataStore::MYUID()
        << "), " << PlayerDataStore::GetInt("coins", 0) << " coins\n";
    return true;
}

// An empty email means playing without signing in. The parser accepts the two options only
// together.
struct Account {
    std::string email;
    std::string password;
};

// A mode by its name or its number.
GameModePtr ChooseMode(NetworkManager& network, const std::string& mode) {
    // At most five digits count as a number, so the largest is 99999 and std::stoi cannot
    // overflow. "12" selects by number, while "Team Deathmatch", an empty text or "123456" is
    // looked up as a name.
    const bool number = !mode.empty() && mode.size() < 6 &&
                        std::all_of(mode.begin(), mode.end(), [](unsigned char c) { return std::isdigit(c); });
    return number ? network.SetCurrentGameMode(std::stoi(mode)) : network.SetCurrentGameMode(mode);
}

// Returns 2 for an unknown mode, 1 when the sign-in, the match loop or the saving fails, and 0
// otherwise. Each way out quits the world first.
int Play(Client& client, services::realtime::Backend& rooms, const std::string& modeName, BotMatch::Settings loop,
         const Account& account, std::ostream& out, std::ostream& err) {
    const auto started = std::chrono::steady_clock::now();
    engine::World& w = client.world();
    // The first frame loads the lobby scene; the NetworkManager is looked up after it.
    w.Step(kFrame);
    NetworkManager* network = NetworkManager::instance();
    if (!network || !ChooseMode(*network, modeName)) {
        err << "zarn: unknown mode \"" << modeName << "\"; the modes are:";
        if (network)
            for (const GameModePtr& mode : network->gameModes) err << " \"" << mode->name << "\"";
        err << " (or their numbers)\n";
        w.Quit();
        return 2;
    }
    if (!account.email.empty() && !SignIn(w, account.email, account.password, out, err)) {
        w.Quit();
        return 1;
    }
    // The bots quick-play by name, so a mode given as a number is replaced here by the name of the
    // mode it selected.
    loop.mode = NetworkManager::currentGameMode()->name;
    BotMatch match(client, rooms, loop);
    // The result is not needed, because the connection is asked for again below. The wait is up to
    // 5 game seconds.
    match.StepUntil(5, [] { return NetworkManager::IsConnected(); });
    const auto& menu = w.scenes().GetActiveScene();
    out << "scene " << menu.buildIndex << " \"" << menu.name << "\" loaded; ran " << w.time().frameCount
        << " frames (" << engine::ToInvariantString(w.time().time) << " s)\n";
    out << "rooms service: " << NetworkManager::getRegion() << "\n";
    PrintOverlay("menu", out);
    // Without a connection Run is never called, and the run counts as not played. The shop is
    // visited only after a complete loop.
    bool played = NetworkManager::IsConnected() && match.Run(out);
    if (played) VisitShop(match, out);
    if (!NetworkManager::IsConnected()) out << "not connected to the rooms service\n";
    // What the run changed is kept on disk or the account, or the run failed.
    PlayerDataStore::SaveLocalValues();
    // Read after the save so that it tells how that save went; empty text means nothing went
    // wrong. It is kept for the message and exit code at the end.
    const std::string unsaved = PlayerDataStore::SaveError();
    PrintOverlay("menu", out);
    PrintLog(w.log(), out);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
    // Both times include the first frame, the sign-in and the shop visit. For example, 600 game
    // seconds in 20 wall seconds is a ratio of 30.
    out << BotMatch::Pace(w.time().unscaledTime, wall.count()) << "\n";
    w.Quit();
    if (!played) err << "zarn: the match loop stopped early (see above)\n";
    if (!unsaved.empty()) err << "zarn: progress could not be saved: " << unsaved << "\n";
    return played && unsaved.empty() ? 0 : 1;
}

// Waits up to one frame for standard input; true when a line can be read.
bool StdinReady() {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    // The timeout is cut to whole milliseconds, 16 for a 1/60 s frame. A closed input also wakes
    // poll, which lets the caller reach getline and see the end.
    return ::poll(&fd, 1, static_cast<int>(kFrame * 1000)) > 0;
}

// Reads until the input ends and returns 0 even if some lines failed; those are reported on err as
// they happen.
int Console(Client& client, std::istream& in, std::ostream& out, std::ostream& err) {
    engine::World& w = client.world();
    // Log lines are printed as they arrive, so they can appear before the result of the command
    // that caused them.
    w.log().sink = [&out](const engine::LogEntry& e) { out << LevelName(e.level) << ": " << e.message << "\n"; };
    w.Step(kFrame); // the first frame loads the menu scene
    // The stream is compared first, so a caller passing another stream is never polled, even when
    // the process has a terminal.
    const bool interactive = &in == &std::cin && ::isatty(STDIN_FILENO);
    std::string line;
    while (true) {
        // At a terminal the game keeps running while the user types. For piped or in-memory input
        // the world moves only with the lines: one frame runs the line and one follows it.
        if (interactive && !StdinReady()) {
            w.Step(kFrame);
            continue;
        }
        if (!std::getline(in, line)) break;
        auto result = client.RunConsoleLine(line, kFrame);
        if (!result.success) err << "error: " << result.output << "\n";
        else if (!result.output.empty()) out << result.output << "\n";
        out.flush();
        w.Step(kFrame);
    }
    // Cleared before quitting, so log lines written during shutdown are not printed to out.
    w.log().sink = nullptr;
    w.Quit();
    return 0;
}

} // namespace

// Returns 0 on success or help, 2 for arguments that do not parse or an unknown mode, and 1 for a
// failed start or run.
int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    CLI::App app{"Zarn.io game client"};
    app.name(args.empty() ? "zarn" : std::filesystem::path(args[0]).filename().string());
    std::string dataDir = DefaultDataFolder();
    bool release = false;
    app.add_option("--data-dir", dataDir, "Folder for the local preference store (default: the user's data folder)");
    app.add_flag("--release", release, "Run as a release build: developer log lines only with extra-logs on");
    std::string mode = "Team Deathmatch";
    app.add_option("--mode", mode, "The game mode to quick-play, by name or number (default: Team Deathmatch)");
    int bots = 3;
    app.add_option("--bots", bots, "Bot players that join the match (default: 3)")->check(CLI::Range(0, 15));
    // Zero stands for the mode's own length. The range applies to values the user gives, not to
    // this default, so 0 cannot be typed in.
    int seconds = 0;
    app.add_option("--seconds", seconds, "Length of every match in seconds (default: the mode's own)")
        ->check(CLI::Range(10, 3600));
    std::uint32_t seed = 1;
    app.add_option("--seed", seed, "Seed of the clients and bots, for a run that plays the same again (default: 1)");
    auto* console = app.add_subcommand("console", "Start the client and read developer console commands, one a line");
    auto* play = app.add_subcommand("play", "Quick-play a match from the menu (also what runs without a command)");
    // Lets the general options follow the command, as in "play --bots 5"; otherwise they would
    // have to come before it.
    play->fallthrough();
    Account account;
    auto* email = play->add_option("--email", account.email, "Sign in with this e-mail first (the account is made on first use)");
    auto* password = play->add_option("--password", account.password, "The account's password");
    email->needs(password);
    password->needs(email);
    // No command is allowed too, and then the match is played as with "play".
    app.require_subcommand(0, 1);

    // Drops the program name. An empty argument list gives an empty range instead of stepping past
    // its end.
    std::vector<std::string> rest(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
    std::reverse(rest.begin(), rest.end()); // CLI11 takes the arguments last first
    try {
        app.parse(rest);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << app.get_name() << ": " << e.what() << "\nRun with --help for the commands.\n";
        return 2;
    }

    // The client gets pointers to these three services. It is declared after them and so destroyed
    // before them.
    services::realtime::Backend rooms; // the embedded rooms service
    std::optional<services::webapi::WebApiService> webApi; // the embedded web API and its store
    std::optional<services::cloud::Backend> cloud;         // the embedded account database
    try {
        services::webapi::WebApiService::Settings apiSettings;
        services::cloud::BackendSettings cloudSettings;
        // With no folder the store paths stay at their defaults.
        if (!dataDir.empty()) {
            apiSettings.storePath = services::webapi::WebApiService::StoreFileIn(dataDir);
            cloudSettings.storePath = services::cloud::Backend::StoreFileIn(dataDir);
        }
        // Filled before the web API is built, because the accountOf function below holds a
        // reference to the object inside this optional.
        cloud.emplace(cloudSettings);
        // The web API's writes act for the account the database signed in.
        apiSettings.accountOf = [&signedIn = *cloud](const std::string& token) { return signedIn.SessionUid(token); };
        webApi.emplace(apiSettings);
    } catch (const std::exception& e) {
        err << app.get_name() << ": cannot open the data folder " << dataDir << ": " << e.what() << "\n";
        return 1;
    }
    Client::Options options;
    options.webApi = &*webApi;
    options.cloud = &*cloud;
    options.name = "zarn";
    options.rooms = &rooms;
    options.dataFolder = dataDir;
    options.isDebugBuild = !release;
    // The same seed goes to the match settings below, so one number fixes the player's client and
    // the bots.
    options.seed = seed;
    Client client(options);
    if (console->parsed()) return Console(client, in, out, err);
    BotMatch::Settings loop;
    loop.bots = bots;
    loop.matchSeconds = seconds;
    loop.seed = seed;
    return Play(client, rooms, mode, loop, account, out, err);
}

} // namespace zarn
