#include "app/CommandLine.h"

#include "app/Bot.h"
#include "app/Client.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "rooms/NetworkManager.h"
#include "menus/ChatManager.h"
#include "player/Health.h"
#include "player/PlayerInput.h"
#include "services/realtime/Backend.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"
#include "services/webapi/WebApiService.h"
#include "services/realtime/Room.h"
#include "shell/AlltimeUIManager.h"
#include "shell/NotificationContainer.h"
#include "shell/Popup.h"

#include <CLI/CLI.hpp>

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

constexpr float kFrame = 1.0f / 60.0f;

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

std::string Vector(engine::Vector3 v) {
    return engine::Format("({0:F2}, {1:F2}, {2:F2})", {v.x, v.y, v.z});
}

// The player's client and the bot clients beside it on the same rooms service,
// stepped together frame by frame.
class LocalMatch {
public:
    LocalMatch(Client& player, services::realtime::Backend& rooms, int botCount) : player(player) {
        for (int i = 1; i <= botCount; ++i) {
            Client::Options options;
            options.name = "bot" + std::to_string(i);
            options.rooms = &rooms;
            options.seed = static_cast<std::uint32_t>(100 + i);
            bots.push_back(std::make_unique<Client>(options));
            brains.push_back(std::make_unique<Bot>(bots.back()->world(), options.seed));
        }
    }

    // Steps until `done` (asked in the player's world) or `seconds` have passed; whether it got done.
    template <class Done> bool StepUntil(float seconds, Done done) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            player.world().MakeCurrent();
            if (done()) return true;
            for (auto& bot : bots) bot->world().Step(kFrame);
            player.world().Step(kFrame);
        }
        player.world().MakeCurrent();
        return done();
    }

    // Every bot quick-plays the player's mode, which finds the player's room.
    void BotsJoin(const std::string& modeName, std::ostream& out) {
        for (auto& bot : bots) {
            engine::World& w = bot->world();
            w.MakeCurrent();
            NetworkManager* network = NetworkManager::instance();
            bool canPlay = false;
            if (network && NetworkManager::IsConnected() && network->SetCurrentGameMode(modeName))
                network->PlayPressed(canPlay);
            if (!canPlay) out << w.name() << ": quick play not sent\n";
        }
        StepUntil(20, [this] { return AllBotsPlaying(); });
    }

    // Where every player of the room stands, as the player's client sees them.
    void PrintPlayers(std::ostream& out) {
        player.world().MakeCurrent();
        for (auto* view : player.world().FindObjectsOfType<services::realtime::NetworkView>()) {
            if (!view->GetComponent<PlayerInput>()) continue;
            out << "  " << (view->IsMine() ? "you" : "actor " + std::to_string(view->OwnerActorNr())) << " at "
                << Vector(view->transform().position());
            if (auto* health = view->GetComponent<Health>()) out << ", health " << health->currentHealth;
            out << "\n";
        }
    }

private:
    bool AllBotsPlaying() {
        for (auto& bot : bots) {
            bot->world().MakeCurrent();
            engine::GameObject* mine = nullptr;
            if (!NetworkManager::TryGetMyPlayer(mine)) return false;
        }
        return true;
    }

    Client& player;
    std::vector<std::unique_ptr<Client>> bots;
    std::vector<std::unique_ptr<Bot>> brains;
};

// Quick play from the menu into a match of the chosen mode, as the Play button does once connected.
void PlayAMatch(LocalMatch& match, NetworkManager& network, const std::string& modeName, std::ostream& out) {
    engine::World& w = engine::World::Require();
    auto& rooms = services::realtime::RealtimeClient::Of(w);
    bool canPlay = false;
    network.PlayPressed(canPlay);
    if (!canPlay) {
        out << "quick play: not sent\n";
        return;
    }
    engine::GameObject* player = nullptr;
    bool spawned = match.StepUntil(20, [&] { return NetworkManager::TryGetMyPlayer(player); });
    const services::realtime::Room* room = rooms.CurrentRoom();
    if (!room) {
        out << "quick play: no match joined\n";
        return;
    }
    const GameModePtr& mode = NetworkManager::currentGameMode();
    out << "joined room " << room->Name() << " (" << (mode ? mode->name : std::string("no mode")) << ")\n";
    const auto& scene = w.scenes().GetActiveScene();
    out << "map " << scene.buildIndex << " \"" << scene.name << "\"\n";
    if (!spawned) {
        out << "not spawned: the mode plays in teams, and choosing a team is not built\n";
        return;
    }
    out << "spawned at " << Vector(player->transform().position()) << "\n";
    match.BotsJoin(modeName, out);
    out << "in the room: " << room->PlayerCount() << "/" << room->MaxPlayers() << " players\n";
    match.StepUntil(10, [] { return false; });
    out << "after 10 s:\n";
    match.PrintPlayers(out);
    out << "chat and kill feed:\n";
    const auto& lines = ChatManager::Instance()->lines;
    if (lines.empty()) out << "  (no lines)\n";
    for (const std::string& line : lines) out << "  " << line << "\n";
}

int Play(Client& client, services::realtime::Backend& rooms, const std::string& modeName, int botCount,
         std::ostream& out, std::ostream& err) {
    engine::World& w = client.world();
    w.Step(kFrame);
    NetworkManager* network = NetworkManager::instance();
    if (!network || !network->SetCurrentGameMode(modeName)) {
        err << "zarn: unknown mode \"" << modeName << "\"; the modes are:";
        if (network)
            for (const GameModePtr& mode : network->gameModes) err << " \"" << mode->name << "\"";
        err << "\n";
        w.Quit();
        return 2;
    }
    LocalMatch match(client, rooms, botCount);
    match.StepUntil(5, [] { return NetworkManager::IsConnected(); });
    const auto& menu = w.scenes().GetActiveScene();
    out << "scene " << menu.buildIndex << " \"" << menu.name << "\" loaded; ran " << w.time().frameCount
        << " frames (" << engine::ToInvariantString(w.time().time) << " s)\n";
    out << "rooms service: " << NetworkManager::getRegion() << "\n";
    PrintOverlay("menu", out);
    if (NetworkManager::IsConnected()) {
        PlayAMatch(match, *network, modeName, out);
        PrintOverlay("match", out);
    }
    PrintLog(w.log(), out);
    w.Quit();
    return 0;
}

// Waits up to one frame for standard input; true when a line can be read.
bool StdinReady() {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    return ::poll(&fd, 1, static_cast<int>(kFrame * 1000)) > 0;
}

int Console(Client& client, std::istream& in, std::ostream& out, std::ostream& err) {
    engine::World& w = client.world();
    w.log().sink = [&out](const engine::LogEntry& e) { out << LevelName(e.level) << ": " << e.message << "\n"; };
    w.Step(kFrame); // the first frame loads the menu scene
    const bool interactive = &in == &std::cin && ::isatty(STDIN_FILENO);
    std::string line;
    while (true) {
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
    w.log().sink = nullptr;
    w.Quit();
    return 0;
}

} // namespace

int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    CLI::App app{"Zarn.io game client"};
    app.name(args.empty() ? "zarn" : std::filesystem::path(args[0]).filename().string());
    std::string dataDir = DefaultDataFolder();
    bool release = false;
    app.add_option("--data-dir", dataDir, "Folder for the local preference store (default: the user's data folder)");
    app.add_flag("--release", release, "Run as a release build: developer log lines only with extra-logs on");
    std::string mode = "Free For All";
    app.add_option("--mode", mode, "The game mode to quick-play (default: Free For All)");
    int bots = 3;
    app.add_option("--bots", bots, "Bot players that join the match (default: 3)")->check(CLI::Range(0, 15));
    auto* console = app.add_subcommand("console", "Start the client and read developer console commands, one a line");
    app.require_subcommand(0, 1);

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

    services::realtime::Backend rooms; // the embedded rooms service
    std::optional<services::webapi::WebApiService> webApi; // the embedded web API and its store
    try {
        services::webapi::WebApiService::Settings apiSettings;
        if (!dataDir.empty()) apiSettings.storePath = services::webapi::WebApiService::StoreFileIn(dataDir);
        webApi.emplace(apiSettings);
    } catch (const std::exception& e) {
        err << app.get_name() << ": cannot open the data folder " << dataDir << ": " << e.what() << "\n";
        return 1;
    }
    Client::Options options;
    options.webApi = &*webApi;
    options.name = "zarn";
    options.rooms = &rooms;
    options.dataFolder = dataDir;
    options.isDebugBuild = !release;
    Client client(options);
    if (console->parsed()) return Console(client, in, out, err);
    return Play(client, rooms, mode, bots, out, err);
}

} // namespace zarn
