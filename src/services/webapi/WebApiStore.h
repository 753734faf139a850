#pragma once

#include "services/sqlite/SqliteDatabase.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace services::webapi {

// The web API's embedded store: one SQLite database (a file, or ":memory:"
// in tests). Every value goes in as a bound parameter, never as SQL text, and
// every write runs in its own transaction. Calls are serialised, so the store
// can serve the in-process router and an HTTP server thread at once.
class WebApiStore {
public:
    // One published map as the browser lists it.
    struct MapRecord {
        std::string id;
        std::string title;
        std::string description;
        std::string createdBy;
        int thumbsUp = 0;
        int thumbsDown = 0;
        int playCount = 0;
        bool isPublic = false;
    };
    using LeaderboardRow = std::pair<std::string, double>;

    // Throws std::runtime_error when the database cannot be opened; a damaged
    // file is kept aside and the store starts empty (damage()).
    explicit WebApiStore(const std::string& path);
    WebApiStore(const WebApiStore&) = delete;
    WebApiStore& operator=(const WebApiStore&) = delete;

    void SetStat(const std::string& uid, const std::string& stat, double value);
    // Highest first, blacklisted accounts left out.
    std::vector<LeaderboardRow> Leaderboard(const std::string& stat, int limit) const;
    void AddToBlacklist(const std::string& uid);
    bool IsBlacklisted(const std::string& uid) const;

    void AddMessage(const std::string& text);
    std::vector<std::string> Messages() const;
    void CountEvent(const std::string& name);
    int64_t EventCount(const std::string& name) const;

    void AddMap(const MapRecord& map, const std::string& mapFile, const std::string& thumbnail);
    std::optional<MapRecord> FindMap(const std::string& id) const;
    // Most played first; rows [start, end) of the maps with that visibility.
    std::vector<MapRecord> PopularMaps(bool isPublic, int start, int end) const;
    std::optional<std::string> MapFile(const std::string& id) const;
    // False when there is no such map.
    bool CountPlay(const std::string& id);
    bool Approve(const std::string& id);
    // One vote per account and map; a later vote replaces the earlier one.
    bool Vote(const std::string& mapId, const std::string& uid, bool up);

    // A token names one map for good: false, and nothing written, when it is taken.
    bool SetMapConfig(const std::string& token, const std::string& owner, const std::string& config);
    std::optional<std::string> MapConfig(const std::string& token) const;
    // The account that wrote the token ("" for one kept from before owners were stored).
    std::optional<std::string> MapConfigOwner(const std::string& token) const;

    const std::optional<services::sqlite::Damage>& damage() const { return db.damage(); }

private:
    services::sqlite::SqliteDatabase db;
    mutable std::mutex mutex;
};

} // namespace services::webapi
