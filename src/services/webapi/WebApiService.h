#pragma once

#include "engine/WebResponse.h"
#include "services/webapi/WebApiStore.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class WebRequestRouter;
}

namespace services::webapi {

class FormData;

// The game's web API, one per process, served from its embedded store: the
// "/api/..." routes under the game's web host (and page-relative "/api/...").
// Every input is checked before it reaches the store: a bad request gets a
// 4xx status with a short text body, never a crash or a partial write. The
// moderator and approver tokens are settings and never show in a reply.
// Writes made for a player (likes, uploads, map configurations) act for the
// account that the request's bearer token signs in, never for a uid it names.
class WebApiService {
public:
    static constexpr const char* DefaultAddress = "https://zarn.io";
    static constexpr const char* ApiPrefix = "/api";
    static constexpr size_t MaxBodyBytes = 4 << 20;
    static constexpr size_t MaxMapBytes = 2 << 20;
    static constexpr size_t MaxThumbnailBytes = 1 << 20;
    static constexpr int MaxLeaderboardRows = 100;
    static constexpr int MaxMapsPerPage = 100;

    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Settings {
        std::string address = DefaultAddress;
        std::string storePath = ":memory:";
        // Who may blacklist accounts and approve maps; an empty token is
        // replaced by a random one at start, so no built-in token ever works.
        std::string moderatorToken;
        std::string approverToken;
        Clock clock; // the server's "now"; null is the system clock
        // The account a signed-in player's access token belongs to, if any; called
        // on the serving thread. Null signs nobody in, so player writes are refused.
        std::function<std::optional<std::string>(const std::string& token)> accountOf;
    };

    // The embedded default's store file under folder, which is created.
    static std::string StoreFileIn(const std::filesystem::path& folder);

    // Throws std::runtime_error when the store cannot be opened.
    WebApiService();
    explicit WebApiService(Settings settings);

    // Serves this API for one client; the router keeps a handle on the store.
    // A store found damaged at start is told in the current world's log.
    void Attach(engine::WebRequestRouter& router) const;
    engine::WebResponse Serve(const engine::WebRequestMessage& request) const;

    // Writes a leaderboard value; throws std::invalid_argument for a bad uid,
    // stat name or value.
    void SetStat(const std::string& uid, const std::string& stat, double value) const;

    const Settings& settings() const { return state->settings; }
    WebApiStore& store() const { return state->store; }
    // Set when the store file was found damaged and the store started empty.
    const std::optional<services::sqlite::Damage>& StoreDamage() const { return state->store.damage(); }

private:
    struct State {
        explicit State(Settings value);
        Settings settings;
        WebApiStore store;
    };

    // What a route asks of the bearer token.
    enum class Allowance { Account, Moderate, Approve };
    struct Credential {
        std::optional<engine::WebResponse> refused;
        std::string account; // the signed-in account, for Allowance::Account
    };
    Credential Check(const engine::WebRequestMessage& request, Allowance need) const;

    engine::WebResponse Date() const;
    engine::WebResponse GetLeaderboard(const FormData& query) const;
    engine::WebResponse AddToBlacklist(const engine::WebRequestMessage& request, const FormData& form) const;
    engine::WebResponse Message(const engine::WebRequestMessage& request) const;
    engine::WebResponse Track(const FormData& form) const;
    engine::WebResponse GetPopularMaps(const engine::WebRequestMessage& request, const FormData& query) const;
    engine::WebResponse PlayMap(const FormData& form) const;
    engine::WebResponse ApproveMap(const engine::WebRequestMessage& request, const FormData& form) const;
    engine::WebResponse SetMapConfig(const engine::WebRequestMessage& request) const;
    engine::WebResponse GetMapConfig(const FormData& query) const;
    engine::WebResponse LikeMap(const engine::WebRequestMessage& request, const FormData& form) const;
    engine::WebResponse UploadMap(const engine::WebRequestMessage& request) const;

    std::shared_ptr<State> state;
};

} // namespace services::webapi
